#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** The kind of small drawing a control and the hint panel show for it. The order is fixed. */
enum class ControlVisualType
{
    general,
    waveform,
    level,
    pitch,
    filter,
    envelope,
    lfo,
    mode
};

/** What every parameter control reports to the editor: its label, its hint text, its visual type
    and the parameter's normalised value (0..1; 0.5 for a control without a parameter). */
using HintCallback = std::function<void (const juce::String& title,
                                         const juce::String& text,
                                         ControlVisualType type,
                                         float value)>;
