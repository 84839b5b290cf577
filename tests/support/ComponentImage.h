#pragma once

#include "editor/GlassPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <gtest/gtest.h>

/** Renders components into images the way the editor's paint pass would, in a chosen theme, and
    checks pixels with a tolerance. Text is only ever checked for presence, never for its width. */
namespace ComponentImage
{
    enum class Theme { dark, light };

    inline const char* themeName (Theme theme) { return theme == Theme::light ? "light" : "dark"; }

    /** Sets the process-wide theme flag, as the editor does before each paint pass. */
    inline void useTheme (Theme theme) { activeLightTheme = theme == Theme::light; }

    /** Paints the component and its children at its current size into a fresh ARGB image filled
        with the given background (transparent by default). */
    inline juce::Image render (juce::Component& component, Theme theme,
                               juce::Colour background = juce::Colours::transparentBlack)
    {
        useTheme (theme);
        juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()),
                           juce::jmax (1, component.getHeight()), true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.fillAll (background);
        component.paintEntireComponent (g, true);
        return image;
    }

    /** Paints only `area` of the component (children included) into an image of that area's size:
        a part of a large window as it is drawn there, without drawing the rest. */
    inline juce::Image renderArea (juce::Component& component, Theme theme, juce::Rectangle<int> area,
                                   juce::Colour background = juce::Colours::transparentBlack)
    {
        useTheme (theme);
        juce::Image image (juce::Image::ARGB, juce::jmax (1, area.getWidth()), juce::jmax (1, area.getHeight()), true,
                           juce::SoftwareImageType());
        juce::Graphics g (image);
        g.fillAll (background);
        g.setOrigin (-area.getPosition());
        component.paintEntireComponent (g, true);
        return image;
    }

    /** Runs a free drawing function into a fresh image of the given size. */
    template <typename Draw>
    juce::Image draw (int width, int height, Theme theme, Draw&& drawFunction,
                      juce::Colour background = juce::Colours::transparentBlack)
    {
        useTheme (theme);
        juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.fillAll (background);
        drawFunction (g);
        return image;
    }

    /** Largest difference of the four channels between two colours. */
    inline int channelDistance (juce::Colour a, juce::Colour b)
    {
        return juce::jmax (std::abs ((int) a.getRed() - (int) b.getRed()),
                           std::abs ((int) a.getGreen() - (int) b.getGreen()),
                           std::abs ((int) a.getBlue() - (int) b.getBlue()),
                           std::abs ((int) a.getAlpha() - (int) b.getAlpha()));
    }

    inline ::testing::AssertionResult pixelNear (const juce::Image& image, int x, int y,
                                                 juce::Colour expected, int tolerance = 6)
    {
        const auto actual = image.getPixelAt (x, y);
        if (channelDistance (actual, expected) <= tolerance)
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is "
                                             << actual.toDisplayString (true) << ", expected "
                                             << expected.toDisplayString (true) << " within " << tolerance;
    }

    /** Number of pixels in the area that differ from the background by more than the tolerance:
        how a test sees that text or a drawing is there without measuring it. */
    inline int countPixelsDifferentFrom (const juce::Image& image, juce::Rectangle<int> area,
                                         juce::Colour background, int tolerance = 40)
    {
        area = area.getIntersection (image.getBounds());
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (channelDistance (image.getPixelAt (x, y), background) > tolerance)
                    ++count;
        return count;
    }

    /** Writes the image as a PNG file, for a person to look at. */
    inline bool writePng (const juce::Image& image, const juce::File& file)
    {
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;
        return out.openedOk() && png.writeImageToStream (image, out);
    }
}
