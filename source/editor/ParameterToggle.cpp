#include "ParameterToggle.h"

ParameterToggle::ParameterToggle (juce::AudioProcessorValueTreeState& apvts, const juce::String& parameterId,
                                  const juce::String& labelText, const juce::String& hint, HintCallback callback)
    : ParameterControl (apvts, parameterId, labelText, hint, ControlVisualType::general, std::move (callback)),
      // The switch covers all but a thin border of the control: the pointer entering the control
      // mostly lands on it straight away, and must still show the hint.
      toggleHover (toggleButton, [this] { reportHint(); })
{
    toggleButton.setButtonText (label);
    toggleButton.setTooltip (hintText);
    addAndMakeVisible (toggleButton);

    attachment = bindWidget<juce::AudioProcessorValueTreeState::ButtonAttachment> (apvts, toggleButton);
}

float ParameterToggle::hintValue() const
{
    // A switch's hint has no picture, so it passes the neutral value whatever the switch shows.
    return 0.5f;
}

void ParameterToggle::resized()
{
    toggleButton.setBounds (4, 4, juce::jmax (0, getWidth() - 8), juce::jmax (0, getHeight() - 8));
}
