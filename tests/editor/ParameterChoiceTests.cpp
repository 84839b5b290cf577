// The choice control: a click moves to the next choice and reports it.

#include "ParameterControlFixture.h"

#include <gtest/gtest.h>

using namespace ParameterControlSupport;

// The parameter controls' fixture, named for this file: its tests are listed under that name.
using ParameterChoiceTest = ParameterControls;

//==============================================================================
TEST_F (ParameterChoiceTest, ComboClickWritesTheNextChoiceWrapsAndReportsTheNewValue)
{
    // Starting at the first choice makes the four clicks below walk 0, 1, 2 and then wrap back to
    // 0 and on to 1.
    setPlain ("lfo.destination", 0.0f);
    // The control reports through the callback from recorder(), and every check on `calls` below
    // reads those reports.
    ParameterCombo combo (processor.apvts, "lfo.destination", "Destination", "Where it goes", ControlVisualType::mode, recorder());
    combo.setSize (166, 36);
    EXPECT_EQ (combo.getComboBox().getNumItems(), 3);
    EXPECT_EQ (combo.getComboBox().getItemText (2), "Amplitude");
    // Item ids are one past the choice index, so item 2, the third choice, has id 3.
    EXPECT_EQ (combo.getComboBox().getItemId (2), 3);
    EXPECT_TRUE (calls.empty()); // combos report nothing while being built

    // Hovering reports once, with the hint value of the current choice: 0 at choice 0.
    combo.mouseEnter (mouseEvent (combo, { 10.0f, 10.0f }));
    ASSERT_EQ (calls.size(), 1u);
    EXPECT_FLOAT_EQ (calls[0].value, 0.0f);
    EXPECT_EQ (calls[0].type, ControlVisualType::mode);

    // The hint value is the choice index divided by the last index, which is 2 for three choices:
    // choice 1 gives 0.5, choice 2 gives 1, and the wrap to choice 0 gives 0.
    const float expectedPlain[] = { 1.0f, 2.0f, 0.0f, 1.0f };
    const float expectedHint[] = { 0.5f, 1.0f, 0.0f, 0.5f };
    for (int click = 0; click < 4; ++click)
    {
        SCOPED_TRACE (click);
        // Any mouse button advances the choice.
        combo.mouseDown (mouseEvent (combo, { 60.0f, 20.0f }, click == 1 ? juce::ModifierKeys::rightButtonModifier
                                                                          : juce::ModifierKeys::leftButtonModifier));
        EXPECT_EQ (plain ("lfo.destination"), expectedPlain[click]);
        EXPECT_EQ (combo.getChoiceIndex(), (int) expectedPlain[click]);
        // Each click adds one report on top of the hover report, so after click k there are k + 2.
        ASSERT_EQ (calls.size(), (size_t) click + 2);
        EXPECT_FLOAT_EQ (calls.back().value, expectedHint[click]);
        EXPECT_EQ (calls.back().title, "Destination");
        EXPECT_EQ (calls.back().text, "Where it goes");
    }

    // A change made elsewhere reaches the box and the icon's index.
    setPlain ("lfo.destination", 2.0f);
    // The box follows a change made on the host side without being clicked.
    EXPECT_EQ (combo.getComboBox().getText(), "Amplitude");
    EXPECT_EQ (combo.getChoiceIndex(), 2);
}

TEST_F (ParameterChoiceTest, CombosWithoutChoicesIgnoreClicks)
{
    struct Case { const char* id; };
    // There are two ways to have no choices: an id that the processor does not have, and
    // osc1.level, for which the combo is expected to list no items.
    for (const auto& c : { Case { "no.such.parameter" }, Case { "osc1.level" } })
    {
        SCOPED_TRACE (c.id);
        // This is read before the combo exists, so any write made by the click would show up as a
        // change.
        const auto levelBefore = plain ("osc1.level");
        ParameterCombo combo (processor.apvts, c.id, "Odd", "Hint", ControlVisualType::mode, recorder());
        combo.setSize (166, 36);
        // Clearing here drops anything reported during construction, so the checks count only the
        // click and the hover.
        calls.clear();

        EXPECT_EQ (combo.getComboBox().getNumItems(), 0);
        combo.mouseDown (mouseEvent (combo, { 60.0f, 20.0f }));
        EXPECT_TRUE (calls.empty());
        EXPECT_EQ (plain ("osc1.level"), levelBefore);

        // Even without choices, hovering still reports exactly once.
        combo.mouseEnter (mouseEvent (combo, { 10.0f, 10.0f }));
        ASSERT_EQ (calls.size(), 1u);
        // Only the missing parameter's value is pinned, to the neutral 0.5. The value for
        // osc1.level is not checked.
        if (juce::String (c.id) == "no.such.parameter")
        {
            EXPECT_FLOAT_EQ (calls[0].value, 0.5f);
        }

        // No choice, so no choice text (not the parameter's own text either).
        for (auto theme : { Theme::dark, Theme::light })
        {
            SCOPED_TRACE (ComponentImage::themeName (theme));
            // This is the card colour expected for each theme, laid over the backdrop. The text
            // area must match it with no pixel off.
            const auto card = over (backdrop, theme == Theme::light ? 0xddfbfcff : 0xeb03070d);
            EXPECT_EQ (ComponentImage::countPixelsDifferentFrom (ComponentImage::render (combo, theme, backdrop),
                                                                 { 95, 21, 60, 8 }, card), 0);
        }
    }
}
