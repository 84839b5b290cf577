#include "editor/GlassPanel.h"

#include "ComponentImage.h"
#include "RecordingGraphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using ComponentImage::Theme;
using Kind = RecordingGraphics::Kind;

namespace
{
    /** A stand-in word mark with the embedded image's size, so that the placement is checked
        whatever the artwork holds. */
    juce::Image standInWordMark()
    {
        juce::Image image (juce::Image::ARGB, 1076, 282, true, juce::SoftwareImageType());
        image.clear (image.getBounds(), juce::Colours::orange);
        return image;
    }

    juce::Colour themeBackground (Theme theme)
    {
        return juce::Colour (theme == Theme::light ? 0xffeef1f5 : 0xff070a10);
    }

    bool isWithin (juce::Rectangle<float> inner, juce::Rectangle<float> outer)
    {
        return inner.getX() >= outer.getX() - 0.01f && inner.getY() >= outer.getY() - 0.01f
            && inner.getRight() <= outer.getRight() + 0.01f && inner.getBottom() <= outer.getBottom() + 0.01f;
    }
}

TEST (BrandTitle, StripHeightImagePlacementAndTagLine)
{
    struct Case
    {
        int width, height;
        float strip;
        juce::Rectangle<float> image;
        juce::Rectangle<float> tagLine;   // empty: the tag line has no room and nothing of it shows
    };

    const Case cases[] = {
        // The header at its default size: L = 66.96, the image drawn 66 high from the top-left.
        { 632, 108, 66.96f, { 0.0f, 0.0f, 66.0f * 1076.0f / 282.0f, 66.0f }, { 0, 67, 632, 41 } },
        // Below about 71 points the strip is 44 high.
        { 632, 70, 44.0f, { 0.0f, 0.0f, 44.0f * 1076.0f / 282.0f, 44.0f }, { 0, 44, 632, 26 } },
        // Below 44 points the strip takes the whole height.
        { 632, 40, 40.0f, { 0.0f, 0.0f, 40.0f * 1076.0f / 282.0f, 40.0f }, {} },
        // A narrow title: the width limits the scale and the image is centred vertically in the strip.
        { 200, 108, 66.96f, { 0.0f, (66.0f - 200.0f * 282.0f / 1076.0f) / 2.0f, 200.0f, 200.0f * 282.0f / 1076.0f }, { 0, 67, 200, 41 } },
    };

    const auto wordMark = standInWordMark();

    for (auto theme : { Theme::dark, Theme::light })
    {
        ComponentImage::useTheme (theme);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << ComponentImage::themeName (theme) << " " << c.width << "x" << c.height);
            EXPECT_NEAR (BrandTitleComponent::stripHeight ((float) c.height), c.strip, 1.0e-4f);

            RecordingGraphics recorder;
            juce::Graphics g (recorder);
            BrandTitleComponent::drawTitle (g, c.width, c.height, wordMark);

            const auto images = recorder.opsOfKind (Kind::drawImage);
            ASSERT_EQ (images.size(), 1u);
            EXPECT_NEAR (images[0].area.getX(), c.image.getX(), 0.01f);
            EXPECT_NEAR (images[0].area.getY(), c.image.getY(), 0.01f);
            EXPECT_NEAR (images[0].area.getWidth(), c.image.getWidth(), 0.01f);
            EXPECT_NEAR (images[0].area.getHeight(), c.image.getHeight(), 0.01f);
            EXPECT_TRUE (images[0].image == wordMark);

            const auto text = recorder.opsOfKind (Kind::drawGlyphs);
            if (c.tagLine.isEmpty())
            {
                EXPECT_TRUE (text.empty());
                continue;
            }

            ASSERT_EQ (text.size(), 1u);
            EXPECT_TRUE (isWithin (text[0].area, c.tagLine.toFloat())) << text[0].area.toString();
            EXPECT_NEAR (text[0].area.getX(), 0.0f, 1.0f);   // centred-left
            EXPECT_FLOAT_EQ (text[0].font.getHeight(), 11.5f);
            EXPECT_TRUE (text[0].font.isBold());
            ASSERT_TRUE (text[0].fill.isColour());
            EXPECT_EQ (text[0].fill.colour.getARGB(), theme == Theme::light ? 0xb8141514u : 0xeb91a7c2u);
        }
    }

    ComponentImage::useTheme (Theme::dark);
}

TEST (BrandTitle, FallbackWordMarkAsksForAvenirNextWithShadowAndGradient)
{
    for (auto theme : { Theme::dark, Theme::light })
    {
        SCOPED_TRACE (ComponentImage::themeName (theme));
        const bool light = theme == Theme::light;
        ComponentImage::useTheme (theme);

        RecordingGraphics recorder;
        juce::Graphics g (recorder);
        BrandTitleComponent::drawTitle (g, 632, 108, juce::Image());

        EXPECT_TRUE (recorder.opsOfKind (Kind::drawImage).empty());
        const auto text = recorder.opsOfKind (Kind::drawGlyphs);
        ASSERT_EQ (text.size(), 3u);   // shadow, word mark, tag line

        // Asked for by name; where it is missing, JUCE's fallback draws at the same height.
        const auto asked = std::count_if (recorder.fontsSet.begin(), recorder.fontsSet.end(), [] (const juce::Font& f)
        {
            return f.getTypefaceName() == "Avenir Next" && f.getTypefaceStyle() == "Bold" && f.getHeight() == 48.0f;
        });
        EXPECT_EQ (asked, 1);

        for (int i : { 0, 1 })
        {
            EXPECT_FLOAT_EQ (text[(size_t) i].font.getHeight(), 48.0f);
            EXPECT_TRUE (isWithin (text[(size_t) i].area, { 0.0f, 0.0f, 634.0f, 70.0f }));
        }

        ASSERT_TRUE (text[0].fill.isColour());
        EXPECT_EQ (text[0].fill.colour.getARGB(), light ? 0x55ffffffu : 0x99000000u);
        // The shadow is the same text moved 2 right and 3 down.
        EXPECT_NEAR (text[0].area.getX() - text[1].area.getX(), 2.0f, 0.01f);
        EXPECT_NEAR (text[0].area.getY() - text[1].area.getY(), 3.0f, 0.01f);

        ASSERT_TRUE (text[1].fill.isGradient());
        const auto& gradient = *text[1].fill.gradient;
        EXPECT_EQ (gradient.point1, juce::Point<float> (0.0f, 0.0f));
        EXPECT_EQ (gradient.point2, juce::Point<float> (632.0f, 66.96f));
        ASSERT_EQ (gradient.getNumColours(), 3);
        EXPECT_EQ (gradient.getColour (0).getARGB(), light ? 0xff32b9ffu : 0xff2fc7ffu);
        EXPECT_NEAR (gradient.getColourPosition (1), 0.45, 1.0e-6);
        EXPECT_EQ (gradient.getColour (1).getARGB(), light ? 0xff4b5360u : 0xffffffffu);
        EXPECT_EQ (gradient.getColour (2).getARGB(), light ? 0xffd8ff8au : 0xff7864ffu);
    }

    ComponentImage::useTheme (Theme::dark);
}

TEST (BrandTitle, FallbackWordMarkIsReadableWithoutAvenirNext)
{
    // "Avenir Next" is not installed here: JUCE's fallback typeface must still put the word in the strip.
    for (auto theme : { Theme::dark, Theme::light })
    {
        SCOPED_TRACE (ComponentImage::themeName (theme));
        const auto background = themeBackground (theme);
        const auto image = ComponentImage::draw (632, 108, theme, [] (juce::Graphics& g)
        {
            BrandTitleComponent::drawTitle (g, 632, 108, juce::Image());
        }, background);

        // Strongly coloured pixels: the gradient-filled word, not its faint shadow.
        EXPECT_GT (ComponentImage::countPixelsDifferentFrom (image, { 0, 0, 632, 67 }, background, 80), 400);
        EXPECT_GT (ComponentImage::countPixelsDifferentFrom (image, { 0, 67, 632, 41 }, background, 40), 40);
    }
}

TEST (BrandTitle, EmbeddedWordMarkIsDecodedOnceAndDrawnInTheStrip)
{
    const auto& logo = BrandTitleComponent::decodedWordMark();
    ASSERT_TRUE (logo.isValid());
    EXPECT_EQ (logo.getWidth(), 1076);
    EXPECT_EQ (logo.getHeight(), 282);
    EXPECT_TRUE (logo.hasAlphaChannel());

    BrandTitleComponent title;
    title.setSize (632, 108);
    const auto dark = ComponentImage::render (title, Theme::dark);
    const auto light = ComponentImage::render (title, Theme::light);

    // Every paint of every title draws that one image: none decodes it again. (The images drawn
    // are held, so a fresh decode could not reuse the first one's memory.)
    const auto drawnImage = [] (BrandTitleComponent& component)
    {
        RecordingGraphics recorder;
        juce::Graphics g (recorder);
        component.paint (g);
        const auto images = recorder.opsOfKind (Kind::drawImage);
        return images.size() == 1 ? images[0].image : juce::Image();
    };
    BrandTitleComponent another;
    another.setSize (300, 80);
    const auto first = drawnImage (title), again = drawnImage (title), inAnother = drawnImage (another);
    ASSERT_TRUE (first.isValid());
    EXPECT_EQ (first.getPixelData(), logo.getPixelData());
    EXPECT_EQ (again.getPixelData(), logo.getPixelData());
    EXPECT_EQ (inAnother.getPixelData(), logo.getPixelData());

    // The image occupies at most its 252 x 66 rectangle at the top-left; the tag line sits below.
    EXPECT_GT (ComponentImage::countPixelsDifferentFrom (dark, { 0, 0, 252, 66 }, juce::Colours::transparentBlack), 2000);
    EXPECT_EQ (ComponentImage::countPixelsDifferentFrom (dark, { 253, 0, 632 - 253, 66 }, juce::Colours::transparentBlack, 0), 0);
    EXPECT_GT (ComponentImage::countPixelsDifferentFrom (dark, { 0, 67, 632, 41 }, juce::Colours::transparentBlack), 40);

    // The image is the same in both themes; only the tag line changes colour.
    int differing = 0;
    for (int y = 0; y < 66; ++y)
        for (int x = 0; x < 252; ++x)
            differing += dark.getPixelAt (x, y) != light.getPixelAt (x, y) ? 1 : 0;
    EXPECT_EQ (differing, 0);

    int tagLineDiffering = 0;
    for (int y = 67; y < 108; ++y)
        for (int x = 0; x < 632; ++x)
            tagLineDiffering += dark.getPixelAt (x, y) != light.getPixelAt (x, y) ? 1 : 0;
    EXPECT_GT (tagLineDiffering, 40);
}

TEST (BrandTitle, EmbeddedWordMarkReadsOnBothThemesBackgrounds)
{
    // One image serves both themes: the word's own pixels must stand out from the dark theme's
    // navy and from the light theme's pale grey alike (a white stretch of the word vanishes on the
    // light one). Measured as the contrast ratio of relative luminances, over the word's opaque
    // pixels, right of the moon.
    const auto& logo = BrandTitleComponent::decodedWordMark();
    ASSERT_TRUE (logo.isValid());

    const auto luminance = [] (juce::Colour c)
    {
        const auto channel = [] (juce::uint8 v)
        {
            const auto s = (double) v / 255.0;
            return s <= 0.04045 ? s / 12.92 : std::pow ((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel (c.getRed()) + 0.7152 * channel (c.getGreen()) + 0.0722 * channel (c.getBlue());
    };

    for (const auto background : { juce::Colour (0xff0b1224), juce::Colour (0xfff3f6fb) })
    {
        SCOPED_TRACE (background.toDisplayString (false));
        const auto backgroundLuminance = luminance (background);

        std::vector<double> ratios;
        for (int y = 0; y < logo.getHeight(); ++y)
        {
            for (int x = 212; x < logo.getWidth(); ++x)
            {
                const auto pixel = logo.getPixelAt (x, y);
                if (pixel.getAlpha() < 250)
                    continue;

                const auto l = luminance (pixel);
                ratios.push_back ((juce::jmax (l, backgroundLuminance) + 0.05) / (juce::jmin (l, backgroundLuminance) + 0.05));
            }
        }

        ASSERT_GT (ratios.size(), 10000u);
        std::sort (ratios.begin(), ratios.end());
        EXPECT_GE (ratios[ratios.size() / 2], 3.0);    // the median pixel
        EXPECT_GE (ratios[ratios.size() / 20], 2.0);   // and all but the faintest twentieth
    }
}
