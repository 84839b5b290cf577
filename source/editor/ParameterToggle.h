#pragma once

#include "ControlVisualType.h"
#include "HoverListener.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** An on/off parameter as a switch-style toggle with its label beside it. Reports to the editor
    only when the pointer enters it, with the general visual type and 0.5. */
class ParameterToggle : public juce::Component
{
public:
    ParameterToggle (juce::AudioProcessorValueTreeState& apvts, const juce::String& parameterId,
                     const juce::String& label, const juce::String& hintText, HintCallback hintCallback);
    ~ParameterToggle() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void resized() override;

    juce::ToggleButton& getToggleButton() noexcept { return toggleButton; }

private:
    void reportHint();

    juce::ToggleButton toggleButton;
    juce::String label;
    juce::String hintText;
    HintCallback hintCallback;
    HoverListener toggleHover;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterToggle)
};
