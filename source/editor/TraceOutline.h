#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** The outline of a thick line drawn through a trace whose points run from left to right (the
    scope's samples, the spectrum's levels): the region a round pen of the line's width covers
    along the polyline, as one closed sub-path to fill.

    It is measured at the centres of narrow columns (a device pixel or less): each segment widens a column's
    extent by exactly what the pen covers there, so no peak between two columns is lost and a
    steep stretch keeps the line's width. The cost follows the number of points and the width in
    pixels, and filling one simple outline is far cheaper than stroking thousands of joints that
    overlap. Storage is kept between calls and grows only with the width. */
class TraceOutline
{
public:
    enum class Ends { flat, round };

    /** Adds the outline of the polyline through `numPoints` points, `pointAt (i)` giving point i
        (x never decreasing from one point to the next), drawn with a line `lineWidth` wide between
        x = left and x = right, for a context of the given physical pixel scale. Flat ends are cut
        square at left and right; round ends reach half the width beyond them. The outline is
        measured `columnsPerPixel` times per device pixel: 1 serves a wide soft line, 2 keeps a
        thin one's sharp peaks as full as a stroke draws them. */
    template <typename PointAt>
    void addTo (juce::Path& outline, int numPoints, PointAt&& pointAt, float left, float right,
                float lineWidth, Ends ends, float pixelScale, int columnsPerPixel)
    {
        if (numPoints <= 0 || ! begin (left, right, lineWidth, ends, pixelScale, columnsPerPixel))
            return;

        auto previous = pointAt (0);
        include (previous, previous);

        for (int i = 1; i < numPoints; ++i)
        {
            const auto next = pointAt (i);
            include (previous, next);
            previous = next;
        }

        finish (outline);
    }

private:
    bool begin (float left, float right, float lineWidth, Ends ends, float pixelScale, int columnsPerPixel);
    void include (juce::Point<float> from, juce::Point<float> to) noexcept;
    void finish (juce::Path& outline);

    float columnCentre (int column) const noexcept { return firstCentre + (float) column * spacing; }

    float leftX = 0.0f, rightX = 0.0f;
    float radius = 1.0f;            // half the line's width
    float firstCentre = 0.0f;       // x of the first column's centre
    float spacing = 1.0f;           // between column centres
    bool flatEnds = true;
    int numColumns = 0;
    std::vector<float> tops, bottoms;
};
