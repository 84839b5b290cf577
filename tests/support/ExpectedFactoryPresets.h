/*
 * Holds the seventeen factory presets as literal data that tests compare against the plug-in's own
 * table and apply through the preset manager. Each ExpectedPreset row carries its text fields,
 * three tags and a 33-entry value list whose positions follow the group order in the comment
 * below. expectedPresets builds the list once and hands out the same reference on every call.
 * Because each value is typed out rather than read from the layout, this table changes only when
 * this file does.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** A second, independent copy of the factory table: name, category, tags, description and every
    one of the 33 sound values written out in full, in soundParameterIds order. Nothing here comes
    from the layout's defaults, so a changed default or a changed override fails the table's tests
    (FactoryPresetsTests.cpp) and the preset manager's, which apply every preset.
    Each preset's values, one line per group:
      osc1 wave, octave, semitone, fine, level, on;  osc2 the same
      noise level;  filter type, cutoff, resonance, env amount
      amp attack, decay, sustain, release;  filter env attack, decay, sustain, release
      lfo wave, rate, sync, division, amount, destination;  voice mode, master volume */
struct ExpectedPreset
{
    /* Compared as text; all seventeen names below differ, so the name is what tells rows apart. */
    const char* name;
    /* One of Starter, Pluck, Pad, Bass, Lead, Motion, FX or Keys in the rows below; Pluck and FX
       each hold a single preset, while Starter holds four. */
    const char* category;
    /* Every row lists exactly three tags. Some match the values: the three rows tagged sync have 1
       at position 27, which is lfo sync, and the two tagged mono have 1 at position 31, which is
       voice mode. */
    std::vector<const char*> tags;
    const char* description;
    /* Positions count from 0: osc1 takes 0 to 5, osc2 6 to 11, noise 12, filter 13 to 16, amp
       envelope 17 to 20, filter envelope 21 to 24, lfo 25 to 30, voice mode 31 and master volume
       32. For example, Noise Riser Lab has 0 at positions 4 and 5 and 0.78 at 12, so its sound
       comes from noise alone. The vector does not fix its length, so a value left out or added
       shifts every later position instead of failing to compile. Whole-number settings such as
       wave and octave are stored as doubles next to continuous ones. */
    std::vector<double> values;
};

inline const std::vector<ExpectedPreset>& expectedPresets()
{
    /* A function-local static is built on the first call, exactly once even with several threads
       as C++ guarantees, and lasts until the program ends, so every caller sees the same rows in
       the same order. */
    static const std::vector<ExpectedPreset> presets {
        { "Init Patch", "Starter", { "lesson", "saw", "plain" },
          "A clean saw wave with the filter open, perfect for seeing the raw shape.",
          { 2, 0, 0, 0, 0.8, 1,   2, 0, 0, 0, 0, 0,
            0,   0, 9000, 0.2, 0,
            0.01, 0.35, 0.8, 0.18,   0.01, 0.35, 0, 0.18,
            0, 5, 0, 2, 0, 0,   0, 0.75 } },
        { "Oscilloscope Saw Lesson", "Starter", { "lesson", "saw", "visual" },
          "One bright saw oscillator so the main display teaches the classic ramp shape immediately.",
          { 2, 0, 0, 0, 0.85, 1,   2, 0, 0, 0, 0, 0,
            0,   0, 12000, 0.2, 0,
            0.01, 0.35, 0.8, 0.12,   0.01, 0.35, 0, 0.18,
            0, 5, 0, 2, 0, 0,   0, 0.68 } },
        { "Warm Square Classroom", "Starter", { "lesson", "square", "warm" },
          "A square wave with a gentler filter so beginners can hear and see the hollow pulse.",
          { 3, 0, 0, 0, 0.8, 1,   2, 0, 0, 0, 0, 0,
            0,   0, 3400, 0.18, 0,
            0.01, 0.22, 0.74, 0.18,   0.01, 0.35, 0, 0.18,
            0, 5, 0, 2, 0, 0,   0, 0.64 } },
        { "Neon Glass Pluck", "Pluck", { "pluck", "bright", "filter-envelope" },
          "Fast envelopes and a bright filter snap for an exciting first pluck sound.",
          { 3, 0, 0, 0, 0.72, 1,   1, 0, 0, 5, 0.28, 1,
            0,   0, 1050, 0.48, 0.86,
            0.002, 0.17, 0, 0.09,   0.002, 0.23, 0, 0.08,
            0, 5, 0, 2, 0, 0,   0, 0.68 } },
        { "Velvet Beginner Pad", "Pad", { "pad", "soft", "detuned" },
          "Soft dual oscillators with slow envelopes for learning why attack and release matter.",
          { 1, 0, 0, 0, 0.48, 1,   0, 0, 0, -7, 0.34, 1,
            0,   0, 2400, 0.16, 0.24,
            1.25, 1.4, 0.78, 2.2,   0.85, 1.7, 0.36, 2.1,
            0, 0.22, 0, 2, 0.08, 1,   0, 0.7 } },
        { "Gravity Bass", "Bass", { "bass", "mono", "punch" },
          "A focused mono bass with a square core and a quick resonant filter bite.",
          { 3, -1, 0, 0, 0.82, 1,   2, -1, 0, 0, 0.32, 1,
            0,   0, 720, 0.34, 0.58,
            0.004, 0.24, 0.52, 0.08,   0.01, 0.31, 0, 0.18,
            0, 5, 0, 2, 0, 0,   1, 0.66 } },
        { "Moonlit Mono Lead", "Lead", { "lead", "mono", "mod-wheel" },
          "Detuned saws, mono mode, and mod-wheel vibrato for a playable lead lesson.",
          { 2, 0, 0, 0, 0.62, 1,   2, 0, 0, 8, 0.44, 1,
            0,   0, 4300, 0.26, 0,
            0.008, 0.35, 0.8, 0.15,   0.01, 0.35, 0, 0.18,
            0, 5.8, 0, 2, 0.16, 0,   1, 0.62 } },
        { "Waterline Arp", "Motion", { "sync", "arp", "filter-lfo" },
          "A tempo-synced filter ripple that locks to the host and turns simple notes into movement.",
          { 3, 0, 0, 0, 0.56, 1,   1, 0, 0, 4, 0.28, 1,
            0,   0, 1800, 0.34, 0.32,
            0.004, 0.18, 0.28, 0.12,   0.01, 0.35, 0, 0.18,
            1, 5, 1, 4, 0.42, 1,   0, 0.64 } },
        { "Filter Classroom Sweep", "Starter", { "lesson", "filter", "sweep" },
          "Noise plus saw into a resonant low-pass sweep, designed to show cutoff movement clearly.",
          { 2, 0, 0, 0, 0.46, 1,   2, 0, 0, 0, 0, 0,
            0.22,   0, 600, 0.62, 0.92,
            0.02, 0.78, 0, 0.28,   0.01, 1.05, 0, 0.28,
            0, 5, 0, 2, 0, 0,   0, 0.56 } },
        { "Noise Riser Lab", "FX", { "fx", "noise", "riser" },
          "A white-noise riser patch for learning how noise and resonance create synth effects.",
          { 2, 0, 0, 0, 0, 0,   2, 0, 0, 0, 0, 0,
            0.78,   0, 780, 0.72, 0.95,
            0.08, 1.1, 0, 0.4,   0.02, 1.35, 0, 0.35,
            0, 5, 0, 2, 0, 0,   0, 0.52 } },
        { "Aftertouch Bloom", "Lead", { "lead", "aftertouch", "expressive" },
          "A smooth lead that opens brighter when the keyboard sends pressure.",
          { 1, 0, 0, 0, 0.66, 1,   2, 0, 0, -5, 0.24, 1,
            0,   0, 2200, 0.22, 0.22,
            0.04, 0.34, 0.72, 0.32,   0.01, 0.35, 0, 0.18,
            0, 5, 0, 2, 0, 0,   1, 0.64 } },
        { "Two-Osc Detune Choir", "Pad", { "pad", "detune", "beating" },
          "A wide beginner-friendly detune patch that makes oscillator beating visible in the waveform.",
          { 2, 0, 0, 0, 0.46, 1,   2, 0, 0, 12, 0.46, 1,
            0,   0, 3000, 0.14, 0,
            0.72, 1.2, 0.82, 1.6,   0.01, 0.35, 0, 0.18,
            0, 0.35, 0, 2, 0.06, 1,   0, 0.68 } },
        { "Subtle Triangle Keys", "Keys", { "keys", "triangle", "soft" },
          "A gentle triangle/sine key patch for hearing how simple waves can still feel musical.",
          { 1, 0, 0, 0, 0.72, 1,   0, 1, 0, 0, 0.18, 1,
            0,   0, 5200, 0.1, 0,
            0.012, 0.42, 0.54, 0.38,   0.01, 0.35, 0, 0.18,
            0, 5, 0, 2, 0, 0,   0, 0.7 } },
        { "Chiptune Gate", "Motion", { "sync", "square", "amplitude" },
          "A square-wave amplitude LFO locked to sixteenth notes for instant rhythmic synthesis.",
          { 3, 0, 0, 0, 0.72, 1,   3, 1, 0, 0, 0.22, 1,
            0,   0, 7200, 0.18, 0,
            0.002, 0.18, 0.7, 0.08,   0.01, 0.35, 0, 0.18,
            2, 5, 1, 4, 0.62, 2,   0, 0.58 } },
        { "Dark Sync Bass", "Bass", { "bass", "sync", "filter-lfo" },
          "A host-synced filter pulse bass with a darker two-oscillator body.",
          { 3, -1, 0, 0, 0.74, 1,   2, -1, 0, -4, 0.38, 1,
            0,   0, 520, 0.46, 0.42,
            0.003, 0.26, 0.56, 0.08,   0.01, 0.35, 0, 0.18,
            1, 5, 1, 3, 0.28, 1,   1, 0.62 } },
        { "Prism Bell", "Keys", { "bell", "octave", "glass" },
          "A glassy octave patch with no noise, built to show how sine and triangle layers combine.",
          { 0, 0, 0, 0, 0.56, 1,   1, 1, 0, 3, 0.34, 1,
            0,   0, 9500, 0.12, 0,
            0.004, 1.35, 0, 1.1,   0.01, 0.35, 0, 0.18,
            0, 5, 0, 2, 0, 0,   0, 0.7 } },
        { "Airwave Drone", "Pad", { "pad", "drone", "lfo" },
          "Slow, airy motion for exploring LFO-to-filter modulation without needing to play fast notes.",
          { 1, -1, 0, 0, 0.46, 1,   2, 0, 0, -9, 0.32, 1,
            0.08,   0, 1500, 0.2, 0,
            2.2, 2, 0.84, 3,   0.01, 0.35, 0, 0.18,
            0, 0.12, 0, 2, 0.2, 1,   0, 0.66 } },
    };
    /* Returned by const reference, so callers read the rows in place without copying the seventeen
       tag and value vectors. */
    return presets;
}
