// The cards of the slider and choice controls: their colours, texts and small drawings.

#include "ParameterControlFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace ParameterControlSupport;

// The parameter controls' fixture, named for this file: its tests are listed under that name.
using ParameterCardTest = ParameterControls;

//==============================================================================
TEST_F (ParameterCardTest, CardsRenderInBothThemesWithTheirColours)
{
    setPlain ("osc1.level", 0.5f);
    ParameterSlider level (processor.apvts, "osc1.level", "Level", "Hint", ControlVisualType::level, {});
    ParameterCombo wave (processor.apvts, "osc1.wave", "Waveform", "Hint", ControlVisualType::waveform, {});
    level.setSize (166, 58);
    wave.setSize (166, 36);

    for (auto theme : { Theme::dark, Theme::light })
    {
        SCOPED_TRACE (ComponentImage::themeName (theme));
        const bool light = theme == Theme::light;
        const auto card = over (backdrop, light ? 0xddfbfcff : 0xeb03070d);

        // Level card: fill left of the text, the label and value text, a half-filled bar below them.
        const auto image = ComponentImage::render (level, theme, backdrop);
        EXPECT_TRUE (ComponentImage::pixelNear (image, 5, 25, card));
        EXPECT_TRUE (ComponentImage::pixelNear (image, 0, 25, backdrop));
        EXPECT_GT (ComponentImage::countPixelsDifferentFrom (image, { 9, 6, 100, 14 }, card), 10);  // "Level"
        EXPECT_GT (ComponentImage::countPixelsDifferentFrom (image, { 109, 6, 48, 14 }, card), 5);  // its value text
        EXPECT_TRUE (ComponentImage::pixelNear (image, 30, 26, over (over (card, light ? 0x2e8a7cff : 0x385dffb7),
                                                                     light ? 0xb88a7cff : 0xd15dffb7), 8));
        EXPECT_TRUE (ComponentImage::pixelNear (image, 140, 26, over (card, light ? 0x2e8a7cff : 0x385dffb7), 8));

        // Waveform combo: label, choice text and the icon, all on the card.
        const auto comboImage = ComponentImage::render (wave, theme, backdrop);
        EXPECT_TRUE (ComponentImage::pixelNear (comboImage, 5, 18, card));
        EXPECT_GT (ComponentImage::countPixelsDifferentFrom (comboImage, { 9, 6, 148, 14 }, card), 10);
        EXPECT_GT (ComponentImage::countPixelsDifferentFrom (comboImage, { 95, 21, 60, 8 }, card), 5);
        EXPECT_GT (ComponentImage::countPixelsDifferentFrom (comboImage, { 9, 20, 84, 10 }, card), 20);
    }
}

namespace
{
/** True when the strongest mark in the area is text of the given colour over the card: its pixels
    lie on the blend from the card to that colour, the same share in every channel. */
::testing::AssertionResult inkIs (const juce::Image& image, juce::Rectangle<int> area, juce::Colour card,
                                  juce::Colour ink)
{
    juce::Colour strongest = card;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (ComponentImage::channelDistance (image.getPixelAt (x, y), card) > ComponentImage::channelDistance (strongest, card))
                strongest = image.getPixelAt (x, y);

    const auto share = [&] (juce::uint8 cardChannel, juce::uint8 inkChannel, juce::uint8 pixelChannel)
    {
        return (float) ((int) pixelChannel - (int) cardChannel) / (float) ((int) inkChannel - (int) cardChannel);
    };

    const float shares[] = { share (card.getRed(), ink.getRed(), strongest.getRed()),
                             share (card.getGreen(), ink.getGreen(), strongest.getGreen()),
                             share (card.getBlue(), ink.getBlue(), strongest.getBlue()) };
    const auto [low, high] = std::minmax ({ shares[0], shares[1], shares[2] });

    if (low > 0.5f && high - low < 0.06f)
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "strongest mark " << strongest.toDisplayString (true) << " over card "
                                         << card.toDisplayString (true) << " is not ink " << ink.toDisplayString (true)
                                         << " (shares " << shares[0] << ", " << shares[1] << ", " << shares[2] << ")";
}
} // namespace

TEST_F (ParameterCardTest, ValueAndChoiceTextsUseTheirOwnColours)
{
    setPlain ("osc1.level", 0.5f);
    ParameterSlider level (processor.apvts, "osc1.level", "Level", "Hint", ControlVisualType::level, {});
    ParameterCombo wave (processor.apvts, "osc1.wave", "Waveform", "Hint", ControlVisualType::waveform, {});
    level.setSize (166, 58);
    wave.setSize (166, 36);

    // In the light theme the two differ: 0xff2a261d for a slider's value, 0xff342d13 for a choice.
    struct Case { Theme theme; juce::uint32 valueText, choiceText; };
    const Case cases[] = { { Theme::dark, 0xffffd36f, 0xffffd36f }, { Theme::light, 0xff2a261d, 0xff342d13 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (ComponentImage::themeName (c.theme));
        const auto card = over (backdrop, c.theme == Theme::light ? 0xddfbfcff : 0xeb03070d);

        EXPECT_TRUE (inkIs (ComponentImage::render (level, c.theme, backdrop), { 109, 6, 48, 14 }, card,
                            juce::Colour (c.valueText)));
        EXPECT_TRUE (inkIs (ComponentImage::render (wave, c.theme, backdrop), { 95, 21, 60, 8 }, card,
                            juce::Colour (c.choiceText)));
    }
}

TEST_F (ParameterCardTest, SliderDrawingShowsOnlyAboveItsMinimumSize)
{
    // The mini visual's area is (9, ty + rh + 1, w - 18, card height - 8 - 14 - 2): it needs more
    // than 8 by 6 pixels.
    struct Case { int w, h; bool drawn; };
    const Case cases[] = {
        { 22, 80, false },   // 4 wide
        { 26, 80, false },   // 8 wide
        { 27, 80, true },    // 9 wide
        { 166, 54, false },  // 6 high
        { 166, 55, true },   // 7 high
    };

    setPlain ("lfo.amount", 0.5f);
    for (const auto& c : cases)
    {
        for (auto theme : { Theme::dark, Theme::light })
        {
            SCOPED_TRACE (juce::String (c.w) + "x" + juce::String (c.h) + " " + ComponentImage::themeName (theme));
            ParameterSlider slider (processor.apvts, "lfo.amount", "", "Hint", ControlVisualType::lfo, {});
            slider.setSize (c.w, c.h);
            const auto image = ComponentImage::render (slider, theme, backdrop);
            const auto card = over (backdrop, theme == Theme::light ? 0xddfbfcff : 0xeb03070d);
            const auto cardHeight = c.h - 20 - 4;
            const juce::Rectangle<int> visual (9, 21, juce::jmax (0, c.w - 18), juce::jmax (0, cardHeight - 24));
            const auto marks = ComponentImage::countPixelsDifferentFrom (image, visual, card);
            if (c.drawn)
            {
                EXPECT_GT (marks, 5);
            }
            else
            {
                EXPECT_EQ (marks, 0);
            }
        }
    }
}
