#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

/** Every parameter's identifier, written once. Saved states, presets and hosts' automation store
    these strings, so they never change; code names a parameter only through these constants. */
namespace ID
{
    inline constexpr const char* osc1Wave = "osc1.wave";
    inline constexpr const char* osc1Octave = "osc1.octave";
    inline constexpr const char* osc1Semitone = "osc1.semitone";
    inline constexpr const char* osc1Fine = "osc1.fine";
    inline constexpr const char* osc1Level = "osc1.level";
    inline constexpr const char* osc1On = "osc1.on";

    inline constexpr const char* osc2Wave = "osc2.wave";
    inline constexpr const char* osc2Octave = "osc2.octave";
    inline constexpr const char* osc2Semitone = "osc2.semitone";
    inline constexpr const char* osc2Fine = "osc2.fine";
    inline constexpr const char* osc2Level = "osc2.level";
    inline constexpr const char* osc2On = "osc2.on";

    inline constexpr const char* noiseLevel = "noise.level";

    inline constexpr const char* filterType = "filter.type";
    inline constexpr const char* filterCutoff = "filter.cutoff";
    inline constexpr const char* filterResonance = "filter.resonance";
    inline constexpr const char* filterEnvAmount = "filter.envAmount";

    inline constexpr const char* ampAttack = "amp.attack";
    inline constexpr const char* ampDecay = "amp.decay";
    inline constexpr const char* ampSustain = "amp.sustain";
    inline constexpr const char* ampRelease = "amp.release";

    inline constexpr const char* fenvAttack = "fenv.attack";
    inline constexpr const char* fenvDecay = "fenv.decay";
    inline constexpr const char* fenvSustain = "fenv.sustain";
    inline constexpr const char* fenvRelease = "fenv.release";

    inline constexpr const char* lfoWave = "lfo.wave";
    inline constexpr const char* lfoRate = "lfo.rate";
    inline constexpr const char* lfoSync = "lfo.sync";
    inline constexpr const char* lfoDivision = "lfo.division";
    inline constexpr const char* lfoAmount = "lfo.amount";
    inline constexpr const char* lfoDestination = "lfo.destination";

    inline constexpr const char* voiceMode = "voice.mode";
    inline constexpr const char* masterVolume = "master.volume";

    inline constexpr const char* uiHints = "ui.hints";
    inline constexpr const char* uiTheme = "ui.theme";
    inline constexpr const char* uiSize = "ui.size";
} // namespace ID

/** The 33 parameters that shape the sound, in their fixed order. Every preset, factory or user,
    holds exactly these, in this order; the editor's own settings (ID::uiHints, ID::uiTheme,
    ID::uiSize) are in no preset. */
inline constexpr std::array<const char*, 33> soundParameterIds {
    ID::osc1Wave, ID::osc1Octave, ID::osc1Semitone, ID::osc1Fine, ID::osc1Level, ID::osc1On,
    ID::osc2Wave, ID::osc2Octave, ID::osc2Semitone, ID::osc2Fine, ID::osc2Level, ID::osc2On,
    ID::noiseLevel,
    ID::filterType, ID::filterCutoff, ID::filterResonance, ID::filterEnvAmount,
    ID::ampAttack, ID::ampDecay, ID::ampSustain, ID::ampRelease,
    ID::fenvAttack, ID::fenvDecay, ID::fenvSustain, ID::fenvRelease,
    ID::lfoWave, ID::lfoRate, ID::lfoSync, ID::lfoDivision, ID::lfoAmount, ID::lfoDestination,
    ID::voiceMode, ID::masterVolume
};

/** The parameter layout and the helpers that read and write a parameter in its own units
    (seconds, hertz, cents, 0..1 levels, a choice's index, a switch as 0 or 1). */
class Parameters
{
public:
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    /** The layout's default for a parameter in its own units, exactly as the layout writes it, or 0
        when no parameter has this identifier. */
    static float getDefaultPlainValue (const juce::String& id);

    /** The parameter's current value in its own units, or 0 when no parameter has this identifier. */
    static float getParameterPlainValue (juce::AudioProcessorValueTreeState& apvts, const juce::String& id);

    /** Sets a parameter from its own units as one complete change gesture reported to the host.
        Values are snapped to the parameter's grid and clamped to its range, so an infinity lands on
        the range's end. An unknown identifier, or a NaN, changes nothing and sends no gesture. */
    static void setParameterPlainValue (juce::AudioProcessorValueTreeState& apvts, const juce::String& id, float plainValue);
};
