/*
 * Base of each parameter control: looks up its parameter once, which may be null, and on pointer
 * entry or a subclass's reportHint passes label, hint, visual type and hintValue to the editor's
 * callback.
 */
#include "ParameterControl.h"

ParameterControl::ParameterControl (juce::AudioProcessorValueTreeState& apvts, const juce::String& parameterId,
                                    const juce::String& labelText, const juce::String& hint,
                                    ControlVisualType type, HintCallback callback)
    : parameter (apvts.getParameter (parameterId)),
      label (labelText),
      hintText (hint),
      visualType (type),
      hintCallback (std::move (callback))
{
}

void ParameterControl::mouseEnter (const juce::MouseEvent&)
{
    reportHint();
}

void ParameterControl::reportHint()
{
    if (hintCallback)
        hintCallback (label, hintText, visualType, hintValue());
}

float ParameterControl::hintValue() const
{
    // 0.5 is the neutral value used when the identifier named no parameter.
    return parameter != nullptr ? parameter->getValue() : 0.5f;
}
