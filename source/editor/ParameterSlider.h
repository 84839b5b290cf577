#pragma once

#include "HoverListener.h"
#include "ParameterControl.h"

#include <memory>

/** A continuous or integer parameter on its card: a label, the parameter's value text, a mini
    visual, and a horizontal slider along the bottom (or, for ID::masterVolume, a rotary knob with an
    editable text box below the card). Reports to the editor through its hint callback when the
    pointer enters it and on every value change, whatever caused it. */
class ParameterSlider : public ParameterControl
{
public:
    ParameterSlider (juce::AudioProcessorValueTreeState& apvts, const juce::String& parameterId,
                     const juce::String& label, const juce::String& hintText,
                     ControlVisualType visualType, HintCallback hintCallback);

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Where a card's parts go in a control of the given size. The card normally ends above the
        slider's strip; when that leaves its text row lower than the label's font (a short cell, as
        the oscillator and LFO sections get with hints on), the card becomes a compact strip that
        holds just the label and value, with no drawing. A keyboard card without room for its keys
        behind its text is laid out as the plain cards beside it, and draws a one-row keyboard in
        their drawing's place. */
    struct CardLayout
    {
        juce::Rectangle<float> card;
        juce::Rectangle<int> labelArea;
        juce::Rectangle<int> valueArea;
        juce::Rectangle<float> visualArea;      // below the text, or behind it on a keyboard card
        juce::Rectangle<float> textBackdrop;    // behind the label and the value, keyboard cards only
        float labelFontHeight = 10.5f;
        bool keyboardBehindText = false;
        bool keysInStrip = false;               // a keyboard card's one-row keys, in the visual area
        bool compact = false;
    };

    static CardLayout cardLayout (int width, int height, bool masterKnob, bool keyboardCard) noexcept;
    CardLayout getCardLayout() const noexcept;

    /** The card's small drawing for this control's visual type and label, into `area`. */
    void drawMiniVisual (juce::Graphics& g, juce::Rectangle<float> area, float normalisedValue);

    juce::Slider& getSlider() noexcept { return slider; }
    bool isMasterKnobControl() const noexcept { return isMasterKnob; }

private:
    void parentHierarchyChanged() override;

    /** JUCE colours a slider's text box once, from the look and feel the slider has when the box is
        made (often none yet: the slider has no parent then). This copies the look and feel's current
        text-box colours onto it, so the master knob's box follows a parent's look and feel and its
        theme changes. Changes nothing while the colours already match. */
    void matchTextBoxToLookAndFeel();

    juce::Slider slider;
    const bool isMasterKnob;
    HoverListener sliderHover;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterSlider)
};
