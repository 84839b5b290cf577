#pragma once

#include "ControlVisualType.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** What every parameter control shares: the parameter it shows (null when the identifier names
    none), its label and hint text, its visual type, and the hint it reports through its callback
    when the pointer enters it. Each control adds its own widget, bound to the parameter through
    bindWidget, and its own drawing. */
class ParameterControl : public juce::Component
{
public:
    void mouseEnter (const juce::MouseEvent&) override;

    juce::RangedAudioParameter* getParameter() const noexcept { return parameter; }
    const juce::String& getLabel() const noexcept { return label; }

protected:
    ParameterControl (juce::AudioProcessorValueTreeState& apvts, const juce::String& parameterId,
                      const juce::String& label, const juce::String& hintText,
                      ControlVisualType visualType, HintCallback hintCallback);

    /** Calls the hint callback, if there is one, with the label, the hint text, the visual type
        and hintValue(). */
    void reportHint();

    /** The value a hint passes: the parameter's normalised value, or 0.5 without a parameter. */
    virtual float hintValue() const;

    /** JUCE's attachment of the widget's kind, binding it to the parameter; none without a
        parameter (JUCE's would bind nothing, and stop a debug build on an assertion), which leaves
        the widget unbound. A control declares the attachment after its widget, so that it is
        released first and the widget is never used by a dead binding. */
    template <typename Attachment, typename Widget>
    std::unique_ptr<Attachment> bindWidget (juce::AudioProcessorValueTreeState& apvts, Widget& widget) const
    {
        if (parameter == nullptr)
            return nullptr;

        return std::make_unique<Attachment> (apvts, parameter->getParameterID(), widget);
    }

    juce::RangedAudioParameter* const parameter;
    const juce::String label;
    const juce::String hintText;
    const ControlVisualType visualType;

private:
    HintCallback hintCallback;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterControl)
};
