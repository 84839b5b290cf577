#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

/** The 33 parameters that shape the sound, in their fixed order. Every preset, factory or user,
    holds exactly these, in this order; the editor's own settings ("ui.*") are in no preset. */
inline constexpr std::array<const char*, 33> soundParameterIds {
    "osc1.wave", "osc1.octave", "osc1.semitone", "osc1.fine", "osc1.level", "osc1.on",
    "osc2.wave", "osc2.octave", "osc2.semitone", "osc2.fine", "osc2.level", "osc2.on",
    "noise.level",
    "filter.type", "filter.cutoff", "filter.resonance", "filter.envAmount",
    "amp.attack", "amp.decay", "amp.sustain", "amp.release",
    "fenv.attack", "fenv.decay", "fenv.sustain", "fenv.release",
    "lfo.wave", "lfo.rate", "lfo.sync", "lfo.division", "lfo.amount", "lfo.destination",
    "voice.mode", "master.volume"
};

/** The parameter layout and the helpers that read and write a parameter in its own units
    (seconds, hertz, cents, 0..1 levels, a choice's index, a switch as 0 or 1). */
class Parameters
{
public:
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    /** The parameter's current value in its own units, or 0 when no parameter has this identifier. */
    static float getParameterPlainValue (juce::AudioProcessorValueTreeState& apvts, const juce::String& id);

    /** Sets a parameter from its own units as one complete change gesture reported to the host.
        Values are snapped to the parameter's grid and clamped to its range. An unknown identifier,
        or a value that is not a finite number, changes nothing and sends no gesture. */
    static void setParameterPlainValue (juce::AudioProcessorValueTreeState& apvts, const juce::String& id, float plainValue);
};
