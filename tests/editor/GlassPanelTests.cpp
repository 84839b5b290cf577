/*
 * Checks drawGlassPanel two ways: it renders a 100-point square into an image in each theme and
 * samples the body, shadow and corner pixels, then records the drawing calls for several areas to
 * check both fills, both outlines, their areas, colours, corner radii and line widths.
 * bodyGradient builds the body's expected four-stop diagonal gradient for both tests. The first
 * test compares colours sampled along the diagonal, and the second compares stop positions and
 * colours. The second test sets the theme through useTheme and sets it back to dark at its end.
 */
#include "editor/GlassPanel.h"

#include "ComponentImage.h"
#include "RecordingGraphics.h"

#include <gtest/gtest.h>

using ComponentImage::Theme;
using Kind = RecordingGraphics::Kind;

namespace
{
    // Both endpoints span the unit square, so only the stop positions and colours are meant for
    // comparison. The panel's real gradient runs between the drawn area's corners, which the
    // recorder test checks on its own.
    juce::ColourGradient bodyGradient (bool light)
    {
        // The body's diagonal stops; the test samples the rendered gradient against them.
        juce::ColourGradient gradient (juce::Colour (light ? 0xfffbfaf8 : 0xff202a42), 0.0f, 0.0f,
                                       juce::Colour (light ? 0xffd8dde6 : 0xff070a11), 1.0f, 1.0f, false);
        // Two inner stops at 0.46 and 0.78 plus the two ends make the four colours the recorder
        // test expects.
        gradient.addColour (0.46, juce::Colour (light ? 0xfff3f5f8 : 0xff121a2c));
        gradient.addColour (0.78, juce::Colour (light ? 0xffdce2ea : 0xff0d111c));
        return gradient;
    }
}

TEST (GlassPanel, OpaqueDiagonalBodyWithShadowBesideTheBottomCorners)
{
    // Square side in points. The sample points 10 to 90 all lie inside the body, well clear of its
    // corners of radius 7.
    constexpr int size = 100;

    for (auto theme : { Theme::dark, Theme::light })
    {
        SCOPED_TRACE (ComponentImage::themeName (theme));
        const bool light = theme == Theme::light;

        // Drawn 3 points above the image's bottom so that the shadow's last 3 points stay visible.
        const auto image = ComponentImage::draw (size, size + 3, theme, [] (juce::Graphics& g)
        {
            // Radius 7 is the corner size the recorder test expects for the shadow, the body and
            // the outer rim.
            drawGlassPanel (g, { 0.0f, 0.0f, (float) size, (float) size }, 7.0f);
        });

        const auto gradient = bodyGradient (light);
        for (int p : { 10, 30, 50, 70, 90 })
        {
            // For p = 10 the pixel centre (10.5, 10.5) projects onto the diagonal at 10.5 / 100 =
            // 0.105, and that position is sampled from bodyGradient. For p = 90 the position is
            // 0.905.
            const auto position = (double) (p + 0.5f) / size;   // the diagonal projection of (p, p)
            EXPECT_EQ (image.getPixelAt (p, p).getAlpha(), 255);
            // A tolerance of 3 absorbs rounding between the rendered gradient and the one computed
            // here.
            EXPECT_TRUE (ComponentImage::pixelNear (image, p, p, gradient.getColourAtPosition (position), 3));
        }

        // Pixels 5 points in from the middle of the top and left edges must be opaque, so the
        // straight edges are filled right up to the side.
        EXPECT_EQ (image.getPixelAt (size / 2, 5).getAlpha(), 255);
        EXPECT_EQ (image.getPixelAt (5, size / 2).getAlpha(), 255);

        // Outside the body's rounded bottom-left corner only the shadow shows; below the body too.
        const auto shadow = juce::Colour (light ? 0x2a4b5260 : 0xaa000000);
        // (2, 99) lies outside the body's rounded bottom-left corner but inside the shadow, which
        // is the same rectangle moved 3 points down.
        EXPECT_TRUE (ComponentImage::pixelNear (image, 2, size - 1, shadow, 8));
        // (50, 101) lies in the 3-point strip below the body that only the shadow covers.
        EXPECT_TRUE (ComponentImage::pixelNear (image, size / 2, size + 1, shadow, 5));   // premultiplied rounding at low alpha
        // The top-left corner outside the rounding stays clear.
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
    }
}

TEST (GlassPanel, ShapesRadiiAndColoursInBothThemes)
{
    // A wide card, an offset card, one smaller than the inset plus the radius, and an empty one.
    // The last two check that the outlines stay valid at tiny and zero sizes.
    const juce::Rectangle<float> areas[] = { { 0, 0, 300, 120 }, { 10, 20, 40, 30 }, { 0, 0, 4, 5 }, { 0, 0, 0, 0 } };

    for (auto theme : { Theme::dark, Theme::light })
    {
        const bool light = theme == Theme::light;
        // The recorder takes no theme, so the theme the panel draws in is set here before each
        // group of areas.
        ComponentImage::useTheme (theme);

        for (const auto& area : areas)
        {
            SCOPED_TRACE (testing::Message() << ComponentImage::themeName (theme) << " " << area.toString());
            RecordingGraphics recorder;
            juce::Graphics g (recorder);
            drawGlassPanel (g, area, 7.0f);

            // Drawing order is expected to be shadow then body for the fills, and outer rim then
            // inner rim for the outlines.
            const auto fills = recorder.opsOfKind (Kind::fillRoundedRectangle);
            const auto outlines = recorder.opsOfKind (Kind::drawRoundedRectangle);
            ASSERT_EQ (fills.size(), 2u);
            ASSERT_EQ (outlines.size(), 2u);

            // The shadow is the area moved 3 points down, the offset the pixel test keeps in view
            // with its taller image.
            EXPECT_EQ (fills[0].area, area.translated (0.0f, 3.0f));
            EXPECT_EQ (fills[0].fill.colour.getARGB(), light ? 0x2a4b5260u : 0xaa000000u);

            EXPECT_EQ (fills[1].area, area);
            ASSERT_TRUE (fills[1].fill.isGradient());
            const auto& body = *fills[1].fill.gradient;
            const auto expected = bodyGradient (light);
            EXPECT_FALSE (body.isRadial);
            // The body's gradient runs from the area's own top-left to its bottom-right, unlike
            // the unit square in bodyGradient, so only the stops are compared with it.
            EXPECT_EQ (body.point1, area.getTopLeft());
            EXPECT_EQ (body.point2, area.getBottomRight());
            ASSERT_EQ (body.getNumColours(), 4);
            for (int i = 0; i < 4; ++i)
            {
                // Stop positions come back as doubles, so they are compared within a small
                // tolerance rather than exactly.
                EXPECT_NEAR (body.getColourPosition (i), expected.getColourPosition (i), 1.0e-6);
                EXPECT_EQ (body.getColour (i), expected.getColour (i));
            }

            // The outlines never get a negative size, however small the card.
            const auto rim = area.reduced (0.5f);
            // The outer rim is inset by half a point, so its 1-point stroke lies inside the area.
            EXPECT_EQ (outlines[0].area, rim);
            EXPECT_EQ (outlines[0].fill.colour.getARGB(), light ? 0xddffffffu : 0x44ffffffu);
            // For the 4 by 5 area, reduced (3) gives widths of max (0, 4 - 6) = 0 and max (0, 5 -
            // 6) = 0, so the inner rim collapses to zero size rather than a negative one.
            EXPECT_EQ (outlines[1].area, area.reduced (3.0f));
            EXPECT_GE (outlines[1].area.getWidth(), 0.0f);
            EXPECT_GE (outlines[1].area.getHeight(), 0.0f);
            EXPECT_EQ (outlines[1].fill.colour.getARGB(), light ? 0x9ec5ccd7u : 0x7035455du);

            EXPECT_FLOAT_EQ (fills[0].cornerSize, 7.0f);
            EXPECT_FLOAT_EQ (fills[1].cornerSize, 7.0f);
            EXPECT_FLOAT_EQ (outlines[0].cornerSize, 7.0f);
            // The inner rim alone uses radius 5, while the shadow, body and outer rim all use the
            // 7 that was passed in.
            EXPECT_FLOAT_EQ (outlines[1].cornerSize, 5.0f);
            EXPECT_FLOAT_EQ (outlines[0].lineThickness, 1.0f);
            EXPECT_FLOAT_EQ (outlines[1].lineThickness, 1.0f);
        }
    }

    // Puts the dark theme back so that tests run after this one do not start in the light theme.
    ComponentImage::useTheme (Theme::dark);
}
