#pragma once

#include "ControlVisualType.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** A choice parameter on its card: a label, the current choice and an icon of it. A click
    anywhere on the card selects the next choice (the last wraps to the first). The combo box it
    holds stays invisible: it only keeps the choice list, the selection and the binding. */
class ParameterCombo : public juce::Component
{
public:
    ParameterCombo (juce::AudioProcessorValueTreeState& apvts, const juce::String& parameterId,
                    const juce::String& label, const juce::String& hintText,
                    ControlVisualType visualType, HintCallback hintCallback);
    ~ParameterCombo() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    juce::ComboBox& getComboBox() noexcept { return comboBox; }

    /** The choice the icon shows: the parameter's plain value rounded, or the box's selected index
        without a parameter. */
    int getChoiceIndex() const;

private:
    void reportHint();

    juce::ComboBox comboBox;
    juce::RangedAudioParameter* parameter = nullptr;
    juce::String label;
    juce::String hintText;
    ControlVisualType visualType;
    HintCallback hintCallback;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterCombo)
};
