// The Octave and Semitone cards, whose small keyboard lies behind their text.

#include "ParameterControlFixture.h"
#include "EditorTestAccess.h"
#include "RenderedText.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace ParameterControlSupport;

// The parameter controls' fixture, named for this file: its tests are listed under that name.
using KeyboardCardTest = ParameterControls;

TEST_F (KeyboardCardTest, OctaveAndSemitoneCardsDrawAKeyboardBehindTheirLabel)
{
    setPlain ("osc1.octave", 2.0f);
    setPlain ("osc1.fine", 0.0f);
    ParameterSlider octave (processor.apvts, "osc1.octave", "Octave", "Hint", ControlVisualType::pitch, {});
    ParameterSlider fine (processor.apvts, "osc1.fine", "Fine", "Hint", ControlVisualType::pitch, {});
    octave.setSize (166, 62);
    fine.setSize (166, 62);

    for (auto theme : { Theme::dark, Theme::light })
    {
        SCOPED_TRACE (ComponentImage::themeName (theme));
        const bool light = theme == Theme::light;
        const auto card = over (backdrop, light ? 0xddfbfcff : 0xeb03070d);

        // Keyboard area (9, 7, 148, 28): keys start at y 8 and are 26 high, 14.8 wide.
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

namespace
{
/** What a keyboard card shows of its keys, read off its rendering without text: down the middle of
    its first white key, and down its first black key where the second white key lies under it.
    Counted below the text row (y 18 and lower). */
struct KeysSeen
{
    int whiteRows = 0;          // first white key, below the text
    int blackRows = 0;          // first black key, below the text
    int whiteRowsUnderBlack = 0;
    int marksOnCard = 0;        // pixels of the card's inside that are not its plain fill
};

KeysSeen readKeys (ParameterSlider& card, Theme theme, int whiteKeys)
{
    const bool light = theme == Theme::light;
    ComponentImage::useTheme (theme);
    const auto image = RenderedText::renderWithoutText (card, backdrop).image;
    const auto layout = card.getCardLayout();
    const auto cardFill = over (backdrop, light ? 0xddfbfcff : 0xeb03070d);

    KeysSeen seen;
    seen.marksOnCard = ComponentImage::countPixelsDifferentFrom (image, layout.card.toNearestInt().reduced (3), cardFill, 6);

    if (! layout.keyboardBehindText)
        return seen;

    const juce::Colour white (light ? 0xffedf3f8 : 0xff20283b);
    const juce::Colour black (light ? 0xff8893a2 : 0xff05070d);
    const auto keys = layout.visualArea;
    const auto keyWidth = keys.getWidth() / (float) whiteKeys;
    const auto boundary = keys.getX() + keyWidth;   // the first black key's centre
    const auto whiteColumn = (int) (keys.getX() + 0.5f * keyWidth);
    // Right of the gap between the white keys, left of the black key's right edge.
    const auto blackColumn = (int) (boundary + 0.5f * (0.5f + 0.26f * keyWidth));

    for (int y = 18; y < juce::roundToInt (keys.getBottom()) - 1; ++y)
    {
        seen.whiteRows += ComponentImage::pixelNear (image, whiteColumn, y, white, 10) ? 1 : 0;

        const auto pixel = image.getPixelAt (blackColumn, y);
        if (ComponentImage::channelDistance (pixel, black) < ComponentImage::channelDistance (pixel, white))
        {
            ++seen.blackRows;
            seen.whiteRowsUnderBlack = 0;
        }
        else
        {
            ++seen.whiteRowsUnderBlack;
        }
    }

    return seen;
}
} // namespace

TEST_F (KeyboardCardTest, KeyboardCardTooShortToShowItsKeysHoldsItsTextAlone)
{
    // A keyboard card shows its keys only where they read as keys below its text: at least 16
    // points of white keys below the text row, the black keys ending well above the white ones.
    // Otherwise it holds its text alone, with nothing of the keys around it. The Octave and
    // Semitone cards of the editor at every size, hints on and off, and cards at the threshold:
    // 62 points high shows 16 points of keys below the text, 61 would show 15.
    struct Case { int percent; bool hints; int height; bool keys; };
    const Case cases[] = {
        { 85, true, 0, false },  { 85, false, 0, false },
        { 90, true, 0, false },  { 90, false, 0, false },
        { 95, true, 0, false },  { 95, false, 0, false },
        { 100, true, 0, false }, { 100, false, 0, false },
        { 105, true, 0, false }, { 105, false, 0, false },
        { 110, true, 0, true },  { 110, false, 0, true },
        { 115, true, 0, true },  { 115, false, 0, true },
        { 120, true, 0, true },  { 120, false, 0, true },
        { 125, true, 0, true },  { 125, false, 0, true },
        { 0, true, 62, true },   { 0, true, 61, false },   { 0, true, 44, false },
    };

    // At their highest values, so the highlight and marker stand at the right end, off the keys read.
    setPlain ("osc1.octave", 2.0f);
    setPlain ("osc1.semitone", 12.0f);
    MoraventAudioProcessorEditor editor (processor);

    for (const auto& c : cases)
    {
        std::vector<ParameterSlider*> cards;
        std::vector<std::unique_ptr<ParameterSlider>> standalone;

        if (c.height > 0)
        {
            standalone.push_back (std::make_unique<ParameterSlider> (processor.apvts, "osc1.octave", "Octave", "Hint", ControlVisualType::pitch, nullptr));
            standalone.back()->setSize (166, c.height);
            cards.push_back (standalone.back().get());
        }
        else
        {
            setPlain ("ui.size", (float) c.percent);
            setPlain ("ui.hints", c.hints ? 1.0f : 0.0f);
            EditorTestAccess::tick (editor);
            for (int i = 0; auto* control = EditorTestAccess::section (editor, 0).getControl (i); ++i)
                if (auto* slider = dynamic_cast<ParameterSlider*> (control); slider != nullptr && slider->getLabel() != "Fine"
                                                                               && slider->getLabel() != "Level")
                    cards.push_back (slider);
            ASSERT_EQ (cards.size(), 2u);
        }

        for (auto* card : cards)
        {
            for (auto theme : { Theme::dark, Theme::light })
            {
                SCOPED_TRACE (testing::Message() << card->getLabel() << " " << card->getWidth() << "x" << card->getHeight() << " at "
                                                 << c.percent << " %, hints " << (c.hints ? "on" : "off") << ", "
                                                 << ComponentImage::themeName (theme));
                EXPECT_EQ (card->getCardLayout().keyboardBehindText, c.keys);

                const auto seen = readKeys (*card, theme, card->getLabel() == "Octave" ? 10 : 14);

                if (c.keys)
                {
                    EXPECT_GE (seen.whiteRows, 16);
                    EXPECT_GE (seen.blackRows, 4);
                    EXPECT_GE (seen.whiteRowsUnderBlack, 3);
                    EXPECT_LT (seen.blackRows + 3, seen.whiteRows);
                }
                else
                {
                    EXPECT_EQ (seen.marksOnCard, 0) << "keys show around the text";
                }
            }
        }
    }
}
