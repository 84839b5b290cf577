/*
 * Builds the factory preset table: each preset is written as a name, category, description, tags
 * and a short list of sound-parameter overrides, and PresetManager::factoryPresets expands each
 * one into the full list of all 33 sound parameters in soundParameterIds order. Any parameter a
 * preset does not mention takes the layout's own default from Parameters::getDefaultPlainValue.
 * Both tables are function-local statics, built once on first call and then returned by reference.
 * factoryPresets reads factoryPresetDefinitions while it builds, so the definitions always exist
 * first. Values are in each parameter's own units: a choice as its index, a switch as 0 or 1.
 */
#include "FactoryPresets.h"
#include "ParameterLayout.h"

#include <vector>

namespace
{
// Preset 0 is the freshly constructed sound: each value is the layout's own default.
std::vector<PresetValue> initValues()
{
    // Reserving the array's fixed size of 33 means the loop below never reallocates.
    std::vector<PresetValue> values;
    values.reserve (soundParameterIds.size());

    // Each of these identifiers is created in ParameterLayout's createParameters, so none falls
    // back to getDefaultPlainValue's 0 for an unknown identifier.
    for (const auto* id : soundParameterIds)
        values.push_back ({ id, Parameters::getDefaultPlainValue (id) });

    // The entries keep soundParameterIds' order, which withOverrides and every preset inherit.
    return values;
}

// Every preset keeps all sound parameters in their fixed order; an identifier outside them is not
// appended, so no entry can grow a preset (the table's tests reject such an entry).
std::vector<PresetValue> withOverrides (const std::vector<PresetValue>& overrides)
{
    // Starting from the full default list is what gives each preset all 33 entries, however few
    // overrides it writes.
    auto values = initValues();

    // The search is linear, at most 33 comparisons per override. If an identifier were listed
    // twice, the later value would win, because each override is applied in turn. For example, {
    // osc1Level, 0.85 } replaces only the 0.8 default of that one entry.
    for (const auto& change : overrides)
        for (auto& value : values)
            if (value.parameterId == change.parameterId)
                value.plainValue = change.plainValue;

    // The result is a fresh copy, so presets never share or alter one another's values.
    return values;
}

std::vector<FactoryPresetDefinition> buildDefinitions()
{
    // The order of the push_backs below is each preset's index, with preset 0 first.
    std::vector<FactoryPresetDefinition> definitions;
    // 17 is the number of presets pushed below, so the vector allocates once.
    definitions.reserve (17);

    // The empty override list makes this preset exactly initValues(): the default Saw wave (choice
    // index 2) with the filter at its 9000 Hz default.
    definitions.push_back ({ "Init Patch", "Starter",
                             "A clean saw wave with the filter open, perfect for seeing the raw shape.",
                             { "lesson", "saw", "plain" },
                             {} });

    // osc1Wave indexes the layout's { Sine, Triangle, Saw, Square }, so 2.0 is Saw. Only osc1
    // sounds here, because osc2 stays at its default of off with level 0.
    definitions.push_back ({ "Oscilloscope Saw Lesson", "Starter",
                             "One bright saw oscillator so the main display teaches the classic ramp shape immediately.",
                             { "lesson", "saw", "visual" },
                             { { ID::osc1Wave, 2.0f }, { ID::osc1Level, 0.85f }, { ID::filterCutoff, 12000.0f },
                               { ID::ampRelease, 0.12f }, { ID::masterVolume, 0.68f } } });

    // 3.0 selects Square. Sustain 0.74 holds the note just below its peak after the 0.22 s decay.
    definitions.push_back ({ "Warm Square Classroom", "Starter",
                             "A square wave with a gentler filter so beginners can hear and see the hollow pulse.",
                             { "lesson", "square", "warm" },
                             { { ID::osc1Wave, 3.0f }, { ID::filterCutoff, 3400.0f }, { ID::filterResonance, 0.18f },
                               { ID::ampDecay, 0.22f }, { ID::ampSustain, 0.74f }, { ID::masterVolume, 0.64f } } });

    // osc2 is off by default, so a preset that layers it sets osc2On to 1 as well as a level.
    // osc2Fine is in cents (-100..100), so 5.0 detunes it slightly against osc1. Both sustains at
    // 0 make amplitude and filter fall away after their short decays, which gives the pluck.
    definitions.push_back ({ "Neon Glass Pluck", "Pluck",
                             "Fast envelopes and a bright filter snap for an exciting first pluck sound.",
                             { "pluck", "bright", "filter-envelope" },
                             { { ID::osc1Wave, 3.0f }, { ID::osc1Level, 0.72f }, { ID::osc2On, 1.0f },
                               { ID::osc2Wave, 1.0f }, { ID::osc2Level, 0.28f }, { ID::osc2Fine, 5.0f },
                               { ID::filterCutoff, 1050.0f }, { ID::filterResonance, 0.48f }, { ID::filterEnvAmount, 0.86f },
                               { ID::ampAttack, 0.002f }, { ID::ampDecay, 0.17f }, { ID::ampSustain, 0.0f },
                               { ID::ampRelease, 0.09f }, { ID::fenvAttack, 0.002f }, { ID::fenvDecay, 0.23f },
                               { ID::fenvSustain, 0.0f }, { ID::fenvRelease, 0.08f }, { ID::masterVolume, 0.68f } } });

    // lfoWave 0 is Sine and lfoDestination 1 is Filter in the layout's { Pitch, Filter, Amplitude
    // }, so a slow 0.22 Hz sine moves the cutoff. The attack of over a second and release of over
    // two are the slow envelopes.
    definitions.push_back ({ "Velvet Beginner Pad", "Pad",
                             "Soft dual oscillators with slow envelopes for learning why attack and release matter.",
                             { "pad", "soft", "detuned" },
                             { { ID::osc1Wave, 1.0f }, { ID::osc1Level, 0.48f }, { ID::osc2On, 1.0f },
                               { ID::osc2Wave, 0.0f }, { ID::osc2Level, 0.34f }, { ID::osc2Fine, -7.0f },
                               { ID::filterCutoff, 2400.0f }, { ID::filterResonance, 0.16f }, { ID::filterEnvAmount, 0.24f },
                               { ID::ampAttack, 1.25f }, { ID::ampDecay, 1.4f }, { ID::ampSustain, 0.78f },
                               { ID::ampRelease, 2.2f }, { ID::fenvAttack, 0.85f }, { ID::fenvDecay, 1.7f },
                               { ID::fenvSustain, 0.36f }, { ID::fenvRelease, 2.1f }, { ID::lfoWave, 0.0f },
                               { ID::lfoRate, 0.22f }, { ID::lfoAmount, 0.08f }, { ID::lfoDestination, 1.0f },
                               { ID::masterVolume, 0.7f } } });

    // Both oscillators at octave -1 (the integer range is -2..2) put the sound an octave down.
    // voiceMode 1 is Mono in { Poly, Mono }.
    definitions.push_back ({ "Gravity Bass", "Bass",
                             "A focused mono bass with a square core and a quick resonant filter bite.",
                             { "bass", "mono", "punch" },
                             { { ID::osc1Wave, 3.0f }, { ID::osc1Octave, -1.0f }, { ID::osc1Level, 0.82f },
                               { ID::osc2On, 1.0f }, { ID::osc2Wave, 2.0f }, { ID::osc2Octave, -1.0f },
                               { ID::osc2Level, 0.32f }, { ID::filterCutoff, 720.0f }, { ID::filterResonance, 0.34f },
                               { ID::filterEnvAmount, 0.58f }, { ID::ampAttack, 0.004f }, { ID::ampDecay, 0.24f },
                               { ID::ampSustain, 0.52f }, { ID::ampRelease, 0.08f }, { ID::fenvDecay, 0.31f },
                               { ID::voiceMode, 1.0f }, { ID::masterVolume, 0.66f } } });

    // lfoDestination 0 is Pitch, so the 5.8 Hz sine at amount 0.16 is the vibrato. voiceMode 1
    // makes it Mono.
    definitions.push_back ({ "Moonlit Mono Lead", "Lead",
                             "Detuned saws, mono mode, and mod-wheel vibrato for a playable lead lesson.",
                             { "lead", "mono", "mod-wheel" },
                             { { ID::osc1Wave, 2.0f }, { ID::osc1Level, 0.62f }, { ID::osc2On, 1.0f },
                               { ID::osc2Wave, 2.0f }, { ID::osc2Level, 0.44f }, { ID::osc2Fine, 8.0f },
                               { ID::filterCutoff, 4300.0f }, { ID::filterResonance, 0.26f }, { ID::lfoWave, 0.0f },
                               { ID::lfoRate, 5.8f }, { ID::lfoAmount, 0.16f }, { ID::lfoDestination, 0.0f },
                               { ID::ampAttack, 0.008f }, { ID::ampRelease, 0.15f }, { ID::voiceMode, 1.0f },
                               { ID::masterVolume, 0.62f } } });

    // lfoSync 1 switches on tempo sync. lfoDivision indexes { 1 bar, 1/2, 1/4, 1/8, 1/16, 1/8T },
    // so 4.0 is 1/16. The Triangle LFO (wave 1) targets the filter (destination 1).
    definitions.push_back ({ "Waterline Arp", "Motion",
                             "A tempo-synced filter ripple that locks to the host and turns simple notes into movement.",
                             { "sync", "arp", "filter-lfo" },
                             { { ID::osc1Wave, 3.0f }, { ID::osc1Level, 0.56f }, { ID::osc2On, 1.0f },
                               { ID::osc2Wave, 1.0f }, { ID::osc2Level, 0.28f }, { ID::osc2Fine, 4.0f },
                               { ID::filterCutoff, 1800.0f }, { ID::filterResonance, 0.34f }, { ID::filterEnvAmount, 0.32f },
                               { ID::ampAttack, 0.004f }, { ID::ampDecay, 0.18f }, { ID::ampSustain, 0.28f },
                               { ID::ampRelease, 0.12f }, { ID::lfoWave, 1.0f }, { ID::lfoSync, 1.0f },
                               { ID::lfoDivision, 4.0f }, { ID::lfoAmount, 0.42f }, { ID::lfoDestination, 1.0f },
                               { ID::masterVolume, 0.64f } } });

    // noiseLevel 0.22 adds noise next to the saw. The filter envelope at amount 0.92, starting
    // from a 600 Hz cutoff, does the sweep.
    definitions.push_back ({ "Filter Classroom Sweep", "Starter",
                             "Noise plus saw into a resonant low-pass sweep, designed to show cutoff movement clearly.",
                             { "lesson", "filter", "sweep" },
                             { { ID::osc1Wave, 2.0f }, { ID::osc1Level, 0.46f }, { ID::noiseLevel, 0.22f },
                               { ID::filterCutoff, 600.0f }, { ID::filterResonance, 0.62f }, { ID::filterEnvAmount, 0.92f },
                               { ID::ampAttack, 0.02f }, { ID::ampDecay, 0.78f }, { ID::ampSustain, 0.0f },
                               { ID::ampRelease, 0.28f }, { ID::fenvAttack, 0.01f }, { ID::fenvDecay, 1.05f },
                               { ID::fenvSustain, 0.0f }, { ID::fenvRelease, 0.28f }, { ID::masterVolume, 0.56f } } });

    // osc1On 0 and osc1Level 0 silence oscillator 1, and osc2 keeps its default of off. That
    // leaves noise at 0.78 as the only source with a level set here.
    definitions.push_back ({ "Noise Riser Lab", "FX",
                             "A white-noise riser patch for learning how noise and resonance create synth effects.",
                             { "fx", "noise", "riser" },
                             { { ID::osc1On, 0.0f }, { ID::osc1Level, 0.0f }, { ID::noiseLevel, 0.78f },
                               { ID::filterCutoff, 780.0f }, { ID::filterResonance, 0.72f }, { ID::filterEnvAmount, 0.95f },
                               { ID::ampAttack, 0.08f }, { ID::ampDecay, 1.1f }, { ID::ampSustain, 0.0f },
                               { ID::ampRelease, 0.4f }, { ID::fenvAttack, 0.02f }, { ID::fenvDecay, 1.35f },
                               { ID::fenvSustain, 0.0f }, { ID::fenvRelease, 0.35f }, { ID::masterVolume, 0.52f } } });

    // Apart from voiceMode 1 (Mono), every value here is an ordinary level, tuning or envelope
    // setting in its own units.
    definitions.push_back ({ "Aftertouch Bloom", "Lead",
                             "A smooth lead that opens brighter when the keyboard sends pressure.",
                             { "lead", "aftertouch", "expressive" },
                             { { ID::osc1Wave, 1.0f }, { ID::osc1Level, 0.66f }, { ID::osc2On, 1.0f },
                               { ID::osc2Wave, 2.0f }, { ID::osc2Level, 0.24f }, { ID::osc2Fine, -5.0f },
                               { ID::filterCutoff, 2200.0f }, { ID::filterResonance, 0.22f }, { ID::filterEnvAmount, 0.22f },
                               { ID::ampAttack, 0.04f }, { ID::ampDecay, 0.34f }, { ID::ampSustain, 0.72f },
                               { ID::ampRelease, 0.32f }, { ID::voiceMode, 1.0f }, { ID::masterVolume, 0.64f } } });

    // Two saws at equal 0.46 levels, with osc2 12 cents sharp, beat against each other at a rate
    // that rises with the note's pitch.
    definitions.push_back ({ "Two-Osc Detune Choir", "Pad",
                             "A wide beginner-friendly detune patch that makes oscillator beating visible in the waveform.",
                             { "pad", "detune", "beating" },
                             { { ID::osc1Wave, 2.0f }, { ID::osc1Level, 0.46f }, { ID::osc2On, 1.0f },
                               { ID::osc2Wave, 2.0f }, { ID::osc2Level, 0.46f }, { ID::osc2Fine, 12.0f },
                               { ID::filterCutoff, 3000.0f }, { ID::filterResonance, 0.14f }, { ID::ampAttack, 0.72f },
                               { ID::ampDecay, 1.2f }, { ID::ampSustain, 0.82f }, { ID::ampRelease, 1.6f },
                               { ID::lfoWave, 0.0f }, { ID::lfoRate, 0.35f }, { ID::lfoAmount, 0.06f },
                               { ID::lfoDestination, 1.0f }, { ID::masterVolume, 0.68f } } });

    // osc1Wave 1 is Triangle. osc2 is a Sine one octave up (osc2Octave 1) at a low 0.18 level.
    definitions.push_back ({ "Subtle Triangle Keys", "Keys",
                             "A gentle triangle/sine key patch for hearing how simple waves can still feel musical.",
                             { "keys", "triangle", "soft" },
                             { { ID::osc1Wave, 1.0f }, { ID::osc1Level, 0.72f }, { ID::osc2On, 1.0f },
                               { ID::osc2Wave, 0.0f }, { ID::osc2Level, 0.18f }, { ID::osc2Octave, 1.0f },
                               { ID::filterCutoff, 5200.0f }, { ID::filterResonance, 0.1f }, { ID::ampAttack, 0.012f },
                               { ID::ampDecay, 0.42f }, { ID::ampSustain, 0.54f }, { ID::ampRelease, 0.38f },
                               { ID::masterVolume, 0.7f } } });

    // lfoWave 2 is Square in the LFO's { Sine, Triangle, Square }, division 4 is 1/16, and
    // destination 2 is Amplitude. Together they gate the level on sixteenth notes.
    definitions.push_back ({ "Chiptune Gate", "Motion",
                             "A square-wave amplitude LFO locked to sixteenth notes for instant rhythmic synthesis.",
                             { "sync", "square", "amplitude" },
                             { { ID::osc1Wave, 3.0f }, { ID::osc1Level, 0.72f }, { ID::osc2On, 1.0f },
                               { ID::osc2Wave, 3.0f }, { ID::osc2Octave, 1.0f }, { ID::osc2Level, 0.22f },
                               { ID::filterCutoff, 7200.0f }, { ID::filterResonance, 0.18f }, { ID::ampAttack, 0.002f },
                               { ID::ampDecay, 0.18f }, { ID::ampSustain, 0.7f }, { ID::ampRelease, 0.08f },
                               { ID::lfoWave, 2.0f }, { ID::lfoSync, 1.0f }, { ID::lfoDivision, 4.0f },
                               { ID::lfoAmount, 0.62f }, { ID::lfoDestination, 2.0f }, { ID::masterVolume, 0.58f } } });

    // lfoDivision 3 is 1/8, half the rate of the 1/16 presets. voiceMode 1 makes it Mono.
    definitions.push_back ({ "Dark Sync Bass", "Bass",
                             "A host-synced filter pulse bass with a darker two-oscillator body.",
                             { "bass", "sync", "filter-lfo" },
                             { { ID::osc1Wave, 3.0f }, { ID::osc1Octave, -1.0f }, { ID::osc1Level, 0.74f },
                               { ID::osc2On, 1.0f }, { ID::osc2Wave, 2.0f }, { ID::osc2Octave, -1.0f },
                               { ID::osc2Level, 0.38f }, { ID::osc2Fine, -4.0f }, { ID::filterCutoff, 520.0f },
                               { ID::filterResonance, 0.46f }, { ID::filterEnvAmount, 0.42f }, { ID::ampAttack, 0.003f },
                               { ID::ampDecay, 0.26f }, { ID::ampSustain, 0.56f }, { ID::ampRelease, 0.08f },
                               { ID::lfoWave, 1.0f }, { ID::lfoSync, 1.0f }, { ID::lfoDivision, 3.0f },
                               { ID::lfoAmount, 0.28f }, { ID::lfoDestination, 1.0f }, { ID::voiceMode, 1.0f },
                               { ID::masterVolume, 0.62f } } });

    // osc1Wave 0 is Sine and osc2Wave 1 is Triangle, an octave up. Leaving noiseLevel at its
    // default of 0 keeps the patch free of noise.
    definitions.push_back ({ "Prism Bell", "Keys",
                             "A glassy octave patch with no noise, built to show how sine and triangle layers combine.",
                             { "bell", "octave", "glass" },
                             { { ID::osc1Wave, 0.0f }, { ID::osc1Level, 0.56f }, { ID::osc2On, 1.0f },
                               { ID::osc2Wave, 1.0f }, { ID::osc2Octave, 1.0f }, { ID::osc2Level, 0.34f },
                               { ID::osc2Fine, 3.0f }, { ID::filterCutoff, 9500.0f }, { ID::filterResonance, 0.12f },
                               { ID::ampAttack, 0.004f }, { ID::ampDecay, 1.35f }, { ID::ampSustain, 0.0f },
                               { ID::ampRelease, 1.1f }, { ID::masterVolume, 0.7f } } });

    // A 0.12 Hz sine on the filter (destination 1) takes a little over eight seconds per cycle.
    // The slow attack and release match that pace.
    definitions.push_back ({ "Airwave Drone", "Pad",
                             "Slow, airy motion for exploring LFO-to-filter modulation without needing to play fast notes.",
                             { "pad", "drone", "lfo" },
                             { { ID::osc1Wave, 1.0f }, { ID::osc1Octave, -1.0f }, { ID::osc1Level, 0.46f },
                               { ID::osc2On, 1.0f }, { ID::osc2Wave, 2.0f }, { ID::osc2Level, 0.32f },
                               { ID::osc2Fine, -9.0f }, { ID::noiseLevel, 0.08f }, { ID::filterCutoff, 1500.0f },
                               { ID::filterResonance, 0.2f }, { ID::ampAttack, 2.2f }, { ID::ampDecay, 2.0f },
                               { ID::ampSustain, 0.84f }, { ID::ampRelease, 3.0f }, { ID::lfoWave, 0.0f },
                               { ID::lfoRate, 0.12f }, { ID::lfoAmount, 0.2f }, { ID::lfoDestination, 1.0f },
                               { ID::masterVolume, 0.66f } } });

    // The vector is moved into the static in factoryPresetDefinitions, so this function runs once.
    return definitions;
}
} // namespace

// Callers hold the returned reference for the program's lifetime, because the static is never
// rebuilt or changed.
const std::vector<FactoryPresetDefinition>& factoryPresetDefinitions()
{
    // A function-local static is initialised once, and C++ makes concurrent first callers wait for
    // it.
    static const std::vector<FactoryPresetDefinition> definitions = buildDefinitions();
    return definitions;
}

// A preset's index in this vector is its index in factoryPresetDefinitions, since both loops keep
// the same order.
const std::vector<Preset>& PresetManager::factoryPresets()
{
    // Built on first use; C++ guarantees one thread builds it while concurrent first callers wait.
    static const std::vector<Preset> presets = []
    {
        // This local list is moved into the static, so each preset's values are built only once.
        std::vector<Preset> built;
        built.reserve (factoryPresetDefinitions().size());

        // Each definition's override list is expanded into all 33 sound values, while its text
        // fields and tags carry over as written.
        for (const auto& definition : factoryPresetDefinitions())
            built.push_back ({ definition.name, definition.category, definition.description, definition.tags,
                               withOverrides (definition.overrides) });

        return built;
    }();

    return presets;
}
