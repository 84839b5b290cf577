#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>

/** The WCAG 2 contrast of a text colour against the surface it is drawn on: relative luminance
    through the sRGB curve, and (lighter + 0.05) / (darker + 0.05). Small text needs 4.5. */
namespace WcagContrast
{
    constexpr double minimumForText = 4.5;

    inline double linearChannel (juce::uint8 value)
    {
        const auto c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow ((c + 0.055) / 1.055, 2.4);
    }

    inline double relativeLuminance (juce::Colour c)
    {
        return 0.2126 * linearChannel (c.getRed()) + 0.7152 * linearChannel (c.getGreen())
             + 0.0722 * linearChannel (c.getBlue());
    }

    /** The ratio of a text colour, composited onto an opaque surface, against that surface. */
    inline double ratio (juce::Colour text, juce::Colour surface)
    {
        const auto a = relativeLuminance (surface.overlaidWith (text));
        const auto b = relativeLuminance (surface);
        return (juce::jmax (a, b) + 0.05) / (juce::jmin (a, b) + 0.05);
    }
}
