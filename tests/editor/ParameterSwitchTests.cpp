// The switch control: it follows its parameter both ways and reports only on hover.

#include "ParameterControlFixture.h"

#include <gtest/gtest.h>

using namespace ParameterControlSupport;

// The parameter controls' fixture, named for this file: its tests are listed under that name.
using ParameterSwitchTest = ParameterControls;

TEST_F (ParameterSwitchTest, ToggleReportsOnlyOnHoverAsGeneralAtOneHalf)
{
    ParameterToggle toggle (processor.apvts, "osc2.on", "On", "Turns this layer on or off.", recorder());
    toggle.setSize (166, 36);
    EXPECT_EQ (toggle.getToggleButton().getButtonText(), "On");
    EXPECT_EQ (toggle.getToggleButton().getTooltip(), "Turns this layer on or off.");
    EXPECT_EQ (toggle.getToggleButton().getToggleState(), plain ("osc2.on") > 0.5f);

    const auto wasOn = plain ("osc2.on") > 0.5f;
    setPlain ("osc2.on", wasOn ? 0.0f : 1.0f);                     // from the host
    EXPECT_EQ (toggle.getToggleButton().getToggleState(), ! wasOn);
    toggle.getToggleButton().setToggleState (wasOn, juce::sendNotificationSync); // by the user
    EXPECT_EQ (plain ("osc2.on") > 0.5f, wasOn);
    EXPECT_TRUE (calls.empty());

    toggle.mouseEnter (mouseEvent (toggle, { 2.0f, 2.0f }));
    ASSERT_EQ (calls.size(), 1u);
    EXPECT_EQ (calls[0].title, "On");
    EXPECT_EQ (calls[0].text, "Turns this layer on or off.");
    EXPECT_EQ (calls[0].type, ControlVisualType::general);
    EXPECT_FLOAT_EQ (calls[0].value, 0.5f);
}
