#pragma once

#include "ParameterControl.h"

#include <memory>

/** A choice parameter on its card: a label, the current choice and an icon of it. A click
    anywhere on the card selects the next choice (the last wraps to the first). The combo box it
    holds stays invisible: it only keeps the choice list, the selection and the binding. */
class ParameterCombo : public ParameterControl
{
public:
    ParameterCombo (juce::AudioProcessorValueTreeState& apvts, const juce::String& parameterId,
                    const juce::String& label, const juce::String& hintText,
                    ControlVisualType visualType, HintCallback hintCallback);

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    juce::ComboBox& getComboBox() noexcept { return comboBox; }

    /** The choice the icon shows: the parameter's plain value rounded, or the box's selected index
        without a parameter. */
    int getChoiceIndex() const;

    /** Where a card's parts go in a control of the given size: the label along the top, the
        choice's text in a column at the right below it, the icon left of that. */
    struct CardLayout
    {
        juce::Rectangle<float> card;
        juce::Rectangle<int> labelArea;
        juce::Rectangle<int> choiceArea;
        juce::Rectangle<float> iconArea;
    };

    static CardLayout cardLayout (int width, int height) noexcept;
    CardLayout getCardLayout() const noexcept { return cardLayout (getWidth(), getHeight()); }

private:
    juce::ComboBox comboBox;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterCombo)
};
