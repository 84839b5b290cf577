/*
 * Checks that TraceOutline's filled outline of a scope trace looks like the same trace stroked as
 * a polyline through every sample. drawTraceBothWays renders one trace case twice into images of
 * the same size, background, ink colour and display scale: once with juce::Graphics::strokePath
 * and once by filling the path that TraceOutline::addTo builds. The test then compares the two
 * images pixel by pixel. It checks the total ink and the count of strongly differing pixels for
 * each trace case, with two line styles at three scales each.
 */
#include "ComponentImage.h"
#include "VisualLabGeometry.h"
#include "editor/TraceOutline.h"
#include "processor/ScopeBuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>

namespace
{
using VisualLabGeometry::traceHeight;
using VisualLabGeometry::traceWidth;

/** A scope trace of 2048 samples across the trace area's width. */
struct TraceCase
{
    const char* name;
    std::function<float (int)> sample;
};

/** Draws the trace both ways into images of the trace area at a display scale, over the plot's
    colour: stroked joint by joint through every sample, and filled as its outline. */
std::pair<juce::Image, juce::Image> drawTraceBothWays (const TraceCase& c, float lineWidth, bool roundEnds, float scale)
{
    // The area starts 12 units in, and the image extends 12 units past its right and bottom, so a
    // wide line's edges and ends have room around the trace area.
    const juce::Rectangle<float> area (12.0f, 12.0f, (float) traceWidth, (float) traceHeight);
    const auto centre = area.getCentreY();
    const auto amplitude = 0.42f * area.getHeight();
    // Sample i lies at an even step from the area's left (i = 0) to its right (i =
    // ScopeBuffer::size - 1), and positive values go up from the centre.
    const auto pointAt = [&] (int i)
    {
        return juce::Point<float> (area.getX() + area.getWidth() * (float) i / (float) (ScopeBuffer::size - 1),
                                   centre - c.sample (i) * amplitude);
    };

    const auto draw = [&] (auto&& drawTrace)
    {
        // The size is in device pixels, the logical extent times the scale rounded up, so the
        // scaled drawing is not clipped at 1.25.
        juce::Image image (juce::Image::ARGB, (int) std::ceil ((area.getRight() + 12.0f) * scale),
                           (int) std::ceil ((area.getBottom() + 12.0f) * scale), true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.fillAll (juce::Colour (0xff050a12));
        // The scale is added after fillAll and before drawing, so both drawings share the same
        // logical coordinates.
        g.addTransform (juce::AffineTransform::scale (scale));
        g.setColour (juce::Colour (0xfff4feff));
        drawTrace (g);
        return image;
    };

    const auto stroked = draw ([&] (juce::Graphics& g)
    {
        juce::Path path;
        path.startNewSubPath (pointAt (0));
        for (int i = 1; i < ScopeBuffer::size; ++i)
            path.lineTo (pointAt (i));
        // The round style pairs curved joints with rounded caps, and the flat style pairs mitred
        // joints with butt caps, matching the Ends handed to the outline.
        g.strokePath (path, roundEnds ? juce::PathStrokeType (lineWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
                                      : juce::PathStrokeType (lineWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    });

    const auto outlined = draw ([&] (juce::Graphics& g)
    {
        TraceOutline outliner;
        juce::Path outline;
        // The outline gets the same points, edges, width, end style and scale; the last argument
        // is 1 for the 8-wide line and 2 for the 2-wide one.
        outliner.addTo (outline, ScopeBuffer::size, pointAt, area.getX(), area.getRight(), lineWidth,
                        roundEnds ? TraceOutline::Ends::round : TraceOutline::Ends::flat, scale, lineWidth > 4.0f ? 1 : 2);
        g.fillPath (outline);
    });

    return { stroked, outlined };
}

// The traces cover different cases: overlapping smooth curves, sharp saw drops, flat runs with
// vertical jumps, jitter from sample to sample, a flat line and lone one-sample spikes.
const TraceCase traceCases[] = {
    { "chord", [] (int i) { const auto t = (double) i / 48000.0 * 4.0;
                            return (float) (0.3 * std::sin (juce::MathConstants<double>::twoPi * 261.6 * t)
                                            + 0.3 * std::sin (juce::MathConstants<double>::twoPi * 329.6 * t + 1.0)
                                            + 0.3 * std::sin (juce::MathConstants<double>::twoPi * 392.0 * t + 2.0)); } },
    { "bright saw", [] (int i) { return 2.0f * (float) std::fmod (i / 37.3, 1.0) - 1.0f; } },
    { "square", [] (int i) { return (i / 150) % 2 == 0 ? 0.8f : -0.8f; } },
    { "noise", [] (int i) { return (float) std::sin (i * 12.9898) * 0.9f; } },
    { "silence", [] (int) { return 0.0f; } },
    { "one-sample peaks", [] (int i) { return i == 700 || i == 1023 ? 1.0f : (i == 1500 ? -1.0f : 0.0f); } },
};
} // namespace

// The live traces are filled as outlines rather than stroked joint by joint; to the eye they must
// be the same lines: the same ink (no line drawn thicker or thinner), in the same places (only
// the joints' antialiasing and the 2-wide line's mitred corners may differ).
TEST (TraceOutline, LooksLikeTheStrokedPolylineThroughEverySample)
{
    for (const auto& c : traceCases)
    {
        // Each trace is drawn 8 wide with round ends and 2 wide with flat ends, at scales 1, 1.25
        // and 2.
        for (auto [width, round] : { std::pair { 8.0f, true }, std::pair { 2.0f, false } })
        {
            for (auto scale : { 1.0f, 1.25f, 2.0f })
            {
                const auto [stroked, outlined] = drawTraceBothWays (c, width, round, scale);
                // Ink is measured by the red channel alone: each pixel's red above the plot
                // colour's red, summed over the image.
                const auto plot = juce::Colour (0xff050a12);
                int inked = 0, farApart = 0;
                double strokedInk = 0.0, outlinedInk = 0.0;

                for (int y = 0; y < stroked.getHeight(); ++y)
                {
                    for (int x = 0; x < stroked.getWidth(); ++x)
                    {
                        const auto a = stroked.getPixelAt (x, y);
                        const auto b = outlined.getPixelAt (x, y);
                        strokedInk += a.getRed() - plot.getRed();
                        outlinedInk += b.getRed() - plot.getRed();
                        // A pixel whose stroked red exceeds 40 counts as inked, the base for the
                        // share of differing pixels that is allowed.
                        inked += a.getRed() > 40 ? 1 : 0;
                        farApart += ComponentImage::channelDistance (a, b) > 96 ? 1 : 0;
                    }
                }

                const auto where = juce::String (c.name) + ", " + juce::String (width) + " wide, scale " + juce::String (scale);
                // The total ink agrees within 2%, so the outline is neither thicker nor thinner
                // overall.
                EXPECT_NEAR (outlinedInk / strokedInk, 1.0, 0.02) << where;
                // At most one in twenty of the stroked line's inked pixels may differ strongly;
                // the failure message prints both counts.
                EXPECT_LE (farApart, inked / 20) << where << ": " << farApart << " of " << inked;
            }
        }
    }
}
