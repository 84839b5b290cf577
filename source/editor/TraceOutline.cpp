#include "TraceOutline.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr float none = std::numeric_limits<float>::infinity();
constexpr int maxColumns = 1 << 16;     // far beyond any window; a bound on the storage
constexpr float vertical = 1.0e-4f;     // a segment narrower than this is taken as vertical

bool isFinite (juce::Point<float> p) noexcept { return std::isfinite (p.x) && std::isfinite (p.y); }
} // namespace

bool TraceOutline::begin (float left, float right, float lineWidth, Ends ends, float pixelScale, int columnsPerPixel)
{
    if (! (pixelScale > 0.0f) || ! std::isfinite (left) || ! std::isfinite (right) || ! (right >= left)
        || ! (lineWidth > 0.0f) || ! std::isfinite (lineWidth))
        return false;

    leftX = left;
    rightX = right;
    radius = 0.5f * lineWidth;
    flatEnds = ends == Ends::flat;
    spacing = 1.0f / (pixelScale * (float) std::max (1, columnsPerPixel));

    const auto from = flatEnds ? left : left - radius;
    const auto to = flatEnds ? right : right + radius;
    const auto columns = std::ceil ((to - from) / spacing);
    if (! (columns < (float) maxColumns))
        return false;

    numColumns = std::max (1, (int) columns);
    firstCentre = from + 0.5f * spacing;
    tops.assign ((size_t) numColumns, none);
    bottoms.assign ((size_t) numColumns, -none);
    return true;
}

void TraceOutline::include (juce::Point<float> from, juce::Point<float> to) noexcept
{
    // A point that is not a number draws nothing, nor do the segments that reach it.
    if (! isFinite (from) || ! isFinite (to))
        return;

    const auto a = from.x <= to.x ? from : to;
    const auto b = from.x <= to.x ? to : from;

    const auto firstColumn = std::max (0, (int) std::ceil ((a.x - radius - firstCentre) / spacing));
    const auto lastColumn = std::min (numColumns - 1, (int) std::floor ((b.x + radius - firstCentre) / spacing));
    const auto r2 = radius * radius;
    const auto dx = b.x - a.x;
    const auto isVertical = dx < vertical;
    const auto m = isVertical ? 0.0f : (b.y - a.y) / dx;
    const auto k = std::sqrt (1.0f + m * m);
    const auto side = radius * k;               // the band's half height along the segment
    const auto touch = m * radius / k;          // where the pen touches the band's edge, from its centre

    for (int column = firstColumn; column <= lastColumn; ++column)
    {
        const auto c = columnCentre (column);
        const auto lo = std::max (a.x, c - radius);
        const auto hi = std::min (b.x, c + radius);
        if (lo > hi)
            continue;

        float top, bottom;

        if (isVertical)
        {
            const auto reach = std::sqrt (std::max (0.0f, r2 - (a.x - c) * (a.x - c)));
            top = std::min (a.y, b.y) - reach;
            bottom = std::max (a.y, b.y) + reach;
        }
        else
        {
            // The pen's extent in this column along the segment: y(x) -/+ sqrt(r^2 - (x - c)^2) over
            // lo..hi. Its extreme lies where the pen touches the segment's side, r * sqrt(1 + m^2)
            // from the line, or, when that point falls outside lo..hi, at one of the two ends.
            const auto yAt = [&] (float x) { return a.y + m * (x - a.x); };
            const auto reachAt = [&] (float x) { return std::sqrt (std::max (0.0f, r2 - (x - c) * (x - c))); };

            const auto topX = c - touch;
            top = (topX >= lo && topX <= hi) ? yAt (c) - side
                                             : std::min (yAt (lo) - reachAt (lo), yAt (hi) - reachAt (hi));

            const auto bottomX = c + touch;
            bottom = (bottomX >= lo && bottomX <= hi) ? yAt (c) + side
                                                      : std::max (yAt (lo) + reachAt (lo), yAt (hi) + reachAt (hi));
        }

        tops[(size_t) column] = std::min (tops[(size_t) column], top);
        bottoms[(size_t) column] = std::max (bottoms[(size_t) column], bottom);
    }
}

void TraceOutline::finish (juce::Path& outline)
{
    const auto covered = [this] (int column) { return tops[(size_t) column] <= bottoms[(size_t) column]; };

    int first = 0, last = numColumns - 1;
    while (first <= last && ! covered (first))
        ++first;
    while (last >= first && ! covered (last))
        --last;

    if (first > last)
        return;

    // Flat ends are cut square at the trace's own ends; round ones end at the last column the pen reaches.
    const auto startX = flatEnds ? leftX : columnCentre (first);
    const auto endX = flatEnds ? rightX : columnCentre (last);

    outline.startNewSubPath (startX, tops[(size_t) first]);
    for (int column = first; column <= last; ++column)
        if (covered (column))
            outline.lineTo (columnCentre (column), tops[(size_t) column]);
    outline.lineTo (endX, tops[(size_t) last]);

    outline.lineTo (endX, bottoms[(size_t) last]);
    for (int column = last; column >= first; --column)
        if (covered (column))
            outline.lineTo (columnCentre (column), bottoms[(size_t) column]);
    outline.lineTo (startX, bottoms[(size_t) first]);
    outline.closeSubPath();
}
