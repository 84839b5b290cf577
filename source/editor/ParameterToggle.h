#pragma once

#include "HoverListener.h"
#include "ParameterControl.h"

#include <memory>

/** An on/off parameter as a switch-style toggle with its label beside it. Reports to the editor
    only when the pointer enters it, with the general visual type and 0.5. */
class ParameterToggle : public ParameterControl
{
public:
    ParameterToggle (juce::AudioProcessorValueTreeState& apvts, const juce::String& parameterId,
                     const juce::String& label, const juce::String& hintText, HintCallback hintCallback);

    void resized() override;

    juce::ToggleButton& getToggleButton() noexcept { return toggleButton; }

private:
    float hintValue() const override;

    juce::ToggleButton toggleButton;
    HoverListener toggleHover;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterToggle)
};
