// Draws the plug-in's three embedded images and writes them as PNG files into the folder named by
// the first argument (scripts/make-images.sh passes resources/):
//   orbelune_logo.png              1076 x 282, the product word mark
//   velko_logo_chrome_light.png    1200 x 360, the maker's logo, light rendition (for dark backgrounds)
//   velko_logo_chrome_dark.png     1200 x 360, the maker's logo, dark rendition (for light backgrounds)
// All three are RGBA with a transparent background, drawn from text outlines and gradients only.

#include <juce_graphics/juce_graphics.h>

#include <iostream>

namespace
{
    /** The outline of a line of text in JUCE's default sans-serif typeface, bold, scaled to fit the
        area (keeping its proportions) and placed by the justification. */
    juce::Path textPath (const juce::String& text, juce::Rectangle<float> area, juce::Justification justification)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (juce::Font (juce::FontOptions (200.0f, juce::Font::bold)), text, 0.0f, 0.0f);
        juce::Path path;
        glyphs.createPath (path);
        path.applyTransform (path.getTransformToScaleToFit (area, true, justification));
        return path;
    }

    /** A soft shadow: the shape filled several times, slightly spread, at low alpha. */
    void drawSoftShadow (juce::Graphics& g, const juce::Path& shape, juce::Colour colour, float dx, float dy)
    {
        for (int i = 4; i >= 1; --i)
        {
            g.setColour (colour.withMultipliedAlpha (0.22f));
            const auto spread = (float) i * 1.5f;
            g.strokePath (shape, juce::PathStrokeType (spread * 2.0f, juce::PathStrokeType::curved,
                                                       juce::PathStrokeType::rounded),
                          juce::AffineTransform::translation (dx, dy));
        }
        g.fillPath (shape, juce::AffineTransform::translation (dx, dy));
    }

    juce::Image drawWordMark()
    {
        juce::Image image (juce::Image::ARGB, 1076, 282, true, juce::SoftwareImageType());
        juce::Graphics g (image);

        // A small "moon" with an orbit ring to the left of the word.
        const juce::Rectangle<float> moon (46.0f, 81.0f, 120.0f, 120.0f);
        juce::ColourGradient moonFill (juce::Colour (0xffe9fbff), moon.getX() + 25.0f, moon.getY() + 20.0f,
                                       juce::Colour (0xff3a6bff), moon.getRight(), moon.getBottom(), true);
        moonFill.addColour (0.5, juce::Colour (0xff2fc7ff));
        g.setColour (juce::Colour (0x55000000));
        g.fillEllipse (moon.translated (4.0f, 7.0f));
        g.setGradientFill (moonFill);
        g.fillEllipse (moon);

        juce::Path orbit;
        orbit.addEllipse (moon.expanded (34.0f, -20.0f));
        orbit.applyTransform (juce::AffineTransform::rotation (-0.35f, moon.getCentreX(), moon.getCentreY()));
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xd07864ff), moon.getX() - 30.0f, moon.getY(),
                                                 juce::Colour (0xd02fc7ff), moon.getRight() + 30.0f, moon.getBottom(),
                                                 false));
        g.strokePath (orbit, juce::PathStrokeType (6.0f));

        const auto word = textPath ("Orbelune", { 212.0f, 40.0f, 840.0f, 190.0f }, juce::Justification::centredLeft);
        drawSoftShadow (g, word, juce::Colour (0x66000000), 4.0f, 7.0f);

        // One image serves both themes, so every colour of the word sits in the middle of the
        // brightness range: dark enough to read on the light theme's pale grey, bright enough for
        // the dark theme's navy. A white or pale stop would vanish on the light background.
        const auto bounds = word.getBounds();
        juce::ColourGradient fill (juce::Colour (0xff1693dc), bounds.getX(), bounds.getY(),
                                   juce::Colour (0xff8a4dff), bounds.getRight(), bounds.getBottom(), false);
        fill.addColour (0.45, juce::Colour (0xff4a6cf4));
        g.setGradientFill (fill);
        g.fillPath (word);

        // A soft sheen along the top of the letters keeps the chrome look without going pale.
        g.setGradientFill (juce::ColourGradient (juce::Colour (0x38ffffff), 0.0f, bounds.getY(),
                                                 juce::Colour (0x00ffffff), 0.0f, bounds.getCentreY(), false));
        g.fillPath (word);

        g.setColour (juce::Colour (0x5502050a));
        g.strokePath (word, juce::PathStrokeType (2.0f));
        return image;
    }

    /** The maker's mark: a rounded badge holding a "V", then "Velko" above "Audio Labs". The light
        rendition is a bright chrome for dark backgrounds, the dark rendition a gunmetal for light ones. */
    juce::Image drawMakerLogo (bool lightRendition)
    {
        juce::Image image (juce::Image::ARGB, 1200, 360, true, juce::SoftwareImageType());
        juce::Graphics g (image);

        const auto chromeTop = lightRendition ? juce::Colour (0xffffffff) : juce::Colour (0xff5a6474);
        const auto chromeMid = lightRendition ? juce::Colour (0xff9aa6b8) : juce::Colour (0xff1c2230);
        const auto chromeBottom = lightRendition ? juce::Colour (0xffe8eef6) : juce::Colour (0xff3c4656);
        const auto shadow = lightRendition ? juce::Colour (0x88000000) : juce::Colour (0x33000000);

        const auto chrome = [&] (juce::Rectangle<float> area)
        {
            juce::ColourGradient gradient (chromeTop, area.getX(), area.getY(),
                                           chromeBottom, area.getX(), area.getBottom(), false);
            gradient.addColour (0.52, chromeMid);
            gradient.addColour (0.56, chromeMid.darker (0.25f));
            return gradient;
        };

        const juce::Rectangle<float> badge (40.0f, 40.0f, 280.0f, 280.0f);
        juce::Path badgePath;
        badgePath.addRoundedRectangle (badge, 64.0f);
        drawSoftShadow (g, badgePath, shadow, 0.0f, 8.0f);
        g.setGradientFill (chrome (badge));
        g.fillPath (badgePath);

        g.setColour (lightRendition ? juce::Colour (0xff2fc7ff) : juce::Colour (0xff1f8fd0));
        g.strokePath (badgePath, juce::PathStrokeType (8.0f));

        juce::Path vee;
        vee.startNewSubPath (badge.getX() + 62.0f, badge.getY() + 70.0f);
        vee.lineTo (badge.getCentreX(), badge.getBottom() - 62.0f);
        vee.lineTo (badge.getRight() - 62.0f, badge.getY() + 70.0f);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2fc7ff), badge.getX(), badge.getY(),
                                                 juce::Colour (0xff7864ff), badge.getRight(), badge.getBottom(), false));
        g.strokePath (vee, juce::PathStrokeType (34.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));

        const auto name = textPath ("Velko", { 370.0f, 52.0f, 790.0f, 170.0f }, juce::Justification::bottomLeft);
        drawSoftShadow (g, name, shadow, 0.0f, 6.0f);
        g.setGradientFill (chrome (name.getBounds()));
        g.fillPath (name);

        const auto line = textPath ("Audio Labs", { 376.0f, 236.0f, 600.0f, 70.0f }, juce::Justification::topLeft);
        g.setColour (lightRendition ? juce::Colour (0xffc8d4e4) : juce::Colour (0xff3e4654));
        g.fillPath (line);
        return image;
    }

    bool writePng (const juce::Image& image, const juce::File& file)
    {
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;
        const bool ok = out.openedOk() && png.writeImageToStream (image, out);
        std::cout << (ok ? "wrote " : "FAILED to write ") << file.getFullPathName() << std::endl;
        return ok;
    }
}

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: orbelune_image_generator <output folder>" << std::endl;
        return 2;
    }

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (argv[1]));
    folder.createDirectory();

    bool ok = writePng (drawWordMark(), folder.getChildFile ("orbelune_logo.png"));
    ok = writePng (drawMakerLogo (true), folder.getChildFile ("velko_logo_chrome_light.png")) && ok;
    ok = writePng (drawMakerLogo (false), folder.getChildFile ("velko_logo_chrome_dark.png")) && ok;
    return ok ? 0 : 1;
}
