// The Octave and Semitone cards, whose small keyboard lies behind their text.

#include "ParameterControlFixture.h"

#include <gtest/gtest.h>

using namespace ParameterControlSupport;

TEST_F (ParameterControls, OctaveAndSemitoneCardsDrawAKeyboardBehindTheirLabel)
{
    setPlain ("osc1.octave", 2.0f);
    setPlain ("osc1.fine", 0.0f);
    ParameterSlider octave (processor.apvts, "osc1.octave", "Octave", "Hint", ControlVisualType::pitch, {});
    ParameterSlider fine (processor.apvts, "osc1.fine", "Fine", "Hint", ControlVisualType::pitch, {});
    octave.setSize (166, 58);
    fine.setSize (166, 58);

    for (auto theme : { Theme::dark, Theme::light })
    {
        SCOPED_TRACE (ComponentImage::themeName (theme));
        const bool light = theme == Theme::light;
        const auto card = over (backdrop, light ? 0xddfbfcff : 0xeb03070d);

        // Keyboard area (9, 7, 148, 24): keys start at y 8 and are 22 high, 14.8 wide.
        const auto image = ComponentImage::render (octave, theme, backdrop);
        EXPECT_TRUE (ComponentImage::pixelNear (image, 15, 27, juce::Colour (light ? 0xffedf3f8 : 0xff20283b), 8));
        EXPECT_TRUE (ComponentImage::pixelNear (image, 24, 19, juce::Colour (light ? 0xff8893a2 : 0xff05070d), 8));
        // At +2 the marker stands on the keyboard's right edge, x 157.
        EXPECT_TRUE (ComponentImage::pixelNear (image, 157, 20, juce::Colour (light ? 0xff9c8cff : 0xffff4fd8), 8));
        // The label sits on its backdrop (x 6 to 112, y 4 to 18), over the card and the keys.
        EXPECT_TRUE (ComponentImage::pixelNear (image, 7, 12, over (card, light ? 0xbbf9fbff : 0xcc03070d), 8));
        EXPECT_GT (ComponentImage::countPixelsDifferentFrom (image, { 9, 5, 100, 12 },
                                                             over (over (card, light ? 0x66ffffff : 0x22000000),
                                                                   light ? 0xbbf9fbff : 0xcc03070d)), 10); // "Octave"
        // The backdrop runs on under the value, to the card's right end (x 160): the keys there
        // would leave no colour legible for it.
        EXPECT_TRUE (ComponentImage::pixelNear (image, 158, 5, over (card, light ? 0xbbf9fbff : 0xcc03070d), 8));

        // Fine at 0 cents: the marker in the middle of the area below the text.
        const auto fineImage = ComponentImage::render (fine, theme, backdrop);
        EXPECT_TRUE (ComponentImage::pixelNear (fineImage, 83, 23, juce::Colour (light ? 0xff9c8cff : 0xffff4fd8), 8));
        EXPECT_EQ (ComponentImage::countPixelsDifferentFrom (fineImage, { 9, 21, 148, 4 }, card), 4); // only the marker
    }
}

TEST_F (ParameterControls, KeyboardCardTooShortToShowItsKeysHoldsItsTextAlone)
{
    // A 58-high Octave card shows its keys from y 8 to 30 below a backdrop that ends at 18. In a
    // shorter cell the keys shrink behind the backdrop; once less than 4 points of them would show
    // below it, none are drawn.
    struct Case { int height; bool keys; };
    const Case cases[] = { { 58, true }, { 49, true }, { 48, false }, { 44, false } };

    setPlain ("osc1.octave", 0.0f);

    for (const auto& c : cases)
    {
        for (auto theme : { Theme::dark, Theme::light })
        {
            SCOPED_TRACE (juce::String (c.height) + " " + ComponentImage::themeName (theme));
            ParameterSlider octave (processor.apvts, "osc1.octave", "Octave", "Hint", ControlVisualType::pitch, {});
            octave.setSize (166, c.height);
            EXPECT_EQ (octave.getCardLayout().keyboardBehindText, c.keys);

            // Between the backdrop's bottom and the card's: keys, or the bare card.
            const auto image = ComponentImage::render (octave, theme, backdrop);
            const auto card = over (backdrop, theme == Theme::light ? 0xddfbfcff : 0xeb03070d);
            const juce::Rectangle<int> belowText (12, 19, 140, c.height - 43);
            const auto marks = ComponentImage::countPixelsDifferentFrom (image, belowText, card);

            if (c.keys)
                EXPECT_GT (marks, 20);
            else
                EXPECT_EQ (marks, 0);
        }
    }
}
