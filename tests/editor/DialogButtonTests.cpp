// A dialog's default button, the one Return presses, stands out from the others in both themes,
// by more than its hue, and keeps its text legible.

#include "ComponentImage.h"
#include "WcagContrast.h"
#include "WindowSystem.h"
#include "editor/BasicLookAndFeel.h"
#include "editor/EditorDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace
{
using Theme = ComponentImage::Theme;

/** How far a colour is from another, in RGB. */
int distance (juce::Colour a, juce::Colour b)
{
    return std::abs ((int) a.getRed() - (int) b.getRed()) + std::abs ((int) a.getGreen() - (int) b.getGreen())
         + std::abs ((int) a.getBlue() - (int) b.getBlue());
}

/** The pixels of a button's body above and below its text: where its fill shows and nothing else. */
std::vector<juce::Colour> bodyPixels (const juce::Image& image, juce::Rectangle<int> button)
{
    std::vector<juce::Colour> pixels;
    for (int x = button.getX() + 8; x < button.getRight() - 8; x += 2)
        for (int y : { button.getY() + 4, button.getY() + 5, button.getBottom() - 6, button.getBottom() - 5 })
            pixels.push_back (image.getPixelAt (x, y));
    return pixels;
}
} // namespace

TEST (DialogButton, TheButtonReturnPressesWearsTheAccentAndKeepsItsTextLegible)
{
    if (! WindowSystem::installXErrorHandler())
        GTEST_SKIP() << "needs an X display (run under xvfb-run -a)";

    BasicLookAndFeel lookAndFeel;

    for (const auto& description : { EditorDialogs::aboutBox(), EditorDialogs::quickTour(), EditorDialogs::donationPrompt() })
    {
        for (auto theme : { Theme::dark, Theme::light })
        {
            SCOPED_TRACE (testing::Message() << description.title << ", " << ComponentImage::themeName (theme));
            lookAndFeel.setLightTheme (theme == Theme::light);
            // The look and feel's accent is the colour of its slider thumbs.
            const auto accent = lookAndFeel.findColour (juce::Slider::thumbColourId);

            auto window = EditorDialogs::createWindow (description);
            window->setLookAndFeel (&lookAndFeel);
            window->updateLayoutForLookAndFeel();
            const auto image = ComponentImage::render (*window, theme);

            int defaults = 0;
            juce::Colour otherBody, otherRing;
            juce::Colour defaultBody, defaultRing;
            double otherRingContrast = 0.0, defaultRingContrast = 0.0;

            for (int i = 0; i < window->getNumButtons(); ++i)
            {
                auto* button = window->getButton (i);
                const auto bounds = button->getBounds();
                const bool isDefault = description.buttons[(size_t) i].key == juce::KeyPress (juce::KeyPress::returnKey);
                EXPECT_EQ (BasicLookAndFeel::isDefaultButton (*button), isDefault) << button->getButtonText();

                // The ring on the body's left edge, and the fill just inside it near the top.
                const auto ring = image.getPixelAt (bounds.getX() + 1, bounds.getCentreY());
                const auto body = image.getPixelAt (bounds.getX() + 10, bounds.getY() + 5);

                // The ring as drawn against the dialog around the button: its strongest pixel
                // across the left edge, half-covered ones included.
                const auto dialogBody = image.getPixelAt (bounds.getX() - 3, bounds.getCentreY());
                double ringContrast = 1.0;
                for (int x = bounds.getX(); x < bounds.getX() + 3; ++x)
                    for (int y = bounds.getCentreY() - 2; y <= bounds.getCentreY() + 2; ++y)
                        ringContrast = std::max (ringContrast, WcagContrast::ratio (image.getPixelAt (x, y), dialogBody));

                if (isDefault)
                {
                    ++defaults;
                    defaultBody = body;
                    defaultRing = ring;
                    defaultRingContrast = ringContrast;

                    // Its text at the contrast small text asks for, on every part of its fill.
                    const auto text = button->findColour (juce::TextButton::textColourOffId);
                    for (auto pixel : bodyPixels (image, bounds))
                        ASSERT_GE (WcagContrast::ratio (text, pixel), 7.0) << pixel.toDisplayString (true);
                }
                else
                {
                    // The other buttons all look alike.
                    if (! otherBody.isTransparent())
                    {
                        EXPECT_LE (distance (body, otherBody), 6) << button->getButtonText();
                    }
                    otherBody = body;
                    otherRing = ring;
                    otherRingContrast = ringContrast;
                }
            }

            ASSERT_EQ (defaults, 1);
            ASSERT_FALSE (otherBody.isTransparent());

            // The default's ring is of the accent's hue (a shade of it, deep enough to stand out on
            // a light dialog). It stands at 3:1 against the dialog, the contrast a state's visual
            // boundary needs, so it reads without colour vision, and plainly more than the others'
            // rings. Its fill is tinted away from theirs.
            EXPECT_NEAR (defaultRing.getHue(), accent.getHue(), 0.03f) << defaultRing.toDisplayString (true);
            EXPECT_GE (defaultRingContrast, 3.0) << defaultRing.toDisplayString (true);
            EXPECT_GT (defaultRingContrast, otherRingContrast + 1.0)
                << defaultRing.toDisplayString (true) << " / " << otherRing.toDisplayString (true);
            EXPECT_GT (distance (defaultBody, otherBody), 30)
                << defaultBody.toDisplayString (true) << " / " << otherBody.toDisplayString (true);
        }
    }
}
