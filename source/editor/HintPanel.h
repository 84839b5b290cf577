#pragma once

#include "ControlVisualType.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The strip that explains the control under the pointer: its label as a title, its hint text as a
    two-line body and, at the right, a small picture of what the control changes. The editor writes
    the four fields below and repaints; every paint is computed from them, the size and the theme. */
class HintPanel : public juce::Component
{
public:
    HintPanel();
    ~HintPanel() override;

    void paint (juce::Graphics& g) override;

    juce::String title { "Start with a preset" };
    juce::String body { "Hover a control with Hint enabled and Orbelune explains what that part of the sound is doing." };
    ControlVisualType visualType = ControlVisualType::general;
    float value = 0.5f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HintPanel)
};
