/*
 * Lists every parameter the plug-in is expected to expose to a host, as a plain string identifier
 * paired with its display name, in layout order. numOurParameters is derived from the array, so
 * adding or removing an entry changes the count with it.
 */
#pragma once

#include <iterator>

namespace hosttest
{
// One expected parameter: the plain identifier that vst3ParameterId hashes into the host-side
// identifier, and the name the host should display.
struct ExpectedParameter
{
    // The unhashed string identifier, such as "osc1.wave".
    const char* id;
    const char* name;
};

// Layout order: the host lists them so, and projects store automation by the hashed identifier.
inline constexpr ExpectedParameter ourParameters[] = {
    { "osc1.wave", "Oscillator 1 Wave" },         { "osc1.octave", "Oscillator 1 Octave" },
    { "osc1.semitone", "Oscillator 1 Semitone" }, { "osc1.fine", "Oscillator 1 Fine Tune" },
    { "osc1.level", "Oscillator 1 Level" },       { "osc1.on", "Oscillator 1 On" },
    { "osc2.wave", "Oscillator 2 Wave" },         { "osc2.octave", "Oscillator 2 Octave" },
    { "osc2.semitone", "Oscillator 2 Semitone" }, { "osc2.fine", "Oscillator 2 Fine Tune" },
    { "osc2.level", "Oscillator 2 Level" },       { "osc2.on", "Oscillator 2 On" },
    { "noise.level", "Noise Level" },             { "filter.type", "Filter Type" },
    { "filter.cutoff", "Filter Cutoff" },         { "filter.resonance", "Filter Resonance" },
    { "filter.envAmount", "Filter Env Amount" },  { "amp.attack", "Amp Attack" },
    { "amp.decay", "Amp Decay" },                 { "amp.sustain", "Amp Sustain" },
    { "amp.release", "Amp Release" },             { "fenv.attack", "Filter Attack" },
    { "fenv.decay", "Filter Decay" },             { "fenv.sustain", "Filter Sustain" },
    { "fenv.release", "Filter Release" },         { "lfo.wave", "LFO Wave" },
    { "lfo.rate", "LFO Rate" },                   { "lfo.sync", "LFO Tempo Sync" },
    { "lfo.division", "LFO Division" },           { "lfo.amount", "LFO Amount" },
    { "lfo.destination", "LFO Destination" },     { "voice.mode", "Voice Mode" },
    { "master.volume", "Master Volume" },         { "ui.hints", "Learning Hints" },
    { "ui.theme", "Theme" },                      { "ui.size", "UI Size" },
};

// std::size counts the array's entries (36 here), so this follows any change to the table.
inline constexpr int numOurParameters = (int) std::size (ourParameters);
} // namespace hosttest
