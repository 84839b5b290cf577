#include "ParameterToggle.h"

ParameterToggle::ParameterToggle (juce::AudioProcessorValueTreeState& apvts, const juce::String& parameterId,
                                  const juce::String& labelText, const juce::String& hint, HintCallback callback)
    : label (labelText),
      hintText (hint),
      hintCallback (std::move (callback)),
      // The switch covers all but a thin border of the control: the pointer entering the control
      // mostly lands on it straight away, and must still show the hint.
      toggleHover (toggleButton, [this] { reportHint(); })
{
    toggleButton.setButtonText (label);
    toggleButton.setTooltip (hintText);
    addAndMakeVisible (toggleButton);

    // Without a parameter JUCE's attachment would bind nothing (and stop a debug build on an
    // assertion): the toggle simply stays unbound.
    if (apvts.getParameter (parameterId) != nullptr)
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (apvts, parameterId, toggleButton);
}

ParameterToggle::~ParameterToggle()
{
    attachment.reset();
}

void ParameterToggle::mouseEnter (const juce::MouseEvent&)
{
    reportHint();
}

void ParameterToggle::reportHint()
{
    if (hintCallback)
        hintCallback (label, hintText, ControlVisualType::general, 0.5f);
}

void ParameterToggle::resized()
{
    toggleButton.setBounds (4, 4, juce::jmax (0, getWidth() - 8), juce::jmax (0, getHeight() - 8));
}
