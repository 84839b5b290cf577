#include "PresetManager.h"
#include "ParameterLayout.h"

#include <initializer_list>
#include <iterator>

namespace
{
// These equal the parameter defaults, so preset 0 is exactly the freshly constructed sound.
std::vector<PresetValue> initValues()
{
    static constexpr float initial[] = {
        2.0f, 0.0f, 0.0f, 0.0f, 0.8f, 1.0f,       // osc1: wave, octave, semitone, fine, level, on
        2.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,       // osc2: wave, octave, semitone, fine, level, on
        0.0f,                                     // noise.level
        0.0f, 9000.0f, 0.2f, 0.0f,                // filter: type, cutoff, resonance, envAmount
        0.01f, 0.35f, 0.8f, 0.18f,                // amp: attack, decay, sustain, release
        0.01f, 0.35f, 0.0f, 0.18f,                // fenv: attack, decay, sustain, release
        0.0f, 5.0f, 0.0f, 2.0f, 0.0f, 0.0f,       // lfo: wave, rate, sync, division, amount, destination
        0.0f,                                     // voice.mode
        0.75f                                     // master.volume
    };

    static_assert (std::size (initial) == soundParameterIds.size());

    std::vector<PresetValue> values;
    values.reserve (soundParameterIds.size());

    for (size_t i = 0; i < soundParameterIds.size(); ++i)
        values.push_back ({ soundParameterIds[i], initial[i] });

    return values;
}

// Every preset keeps all sound parameters in their fixed order; an unknown identifier is ignored
// rather than appended, so a typo in the table can never grow a preset.
std::vector<PresetValue> withOverrides (std::initializer_list<PresetValue> overrides)
{
    auto values = initValues();

    for (const auto& change : overrides)
        for (auto& value : values)
            if (value.parameterId == change.parameterId)
                value.plainValue = change.plainValue;

    return values;
}

std::vector<Preset> buildFactoryPresets()
{
    std::vector<Preset> presets;
    presets.reserve (17);

    presets.push_back ({ "Init Patch", "Starter",
                         "A clean saw wave with the filter open, perfect for seeing the raw shape.",
                         { "lesson", "saw", "plain" },
                         initValues() });

    presets.push_back ({ "Oscilloscope Saw Lesson", "Starter",
                         "One bright saw oscillator so the main display teaches the classic ramp shape immediately.",
                         { "lesson", "saw", "visual" },
                         withOverrides ({ { "osc1.wave", 2.0f }, { "osc1.level", 0.85f }, { "filter.cutoff", 12000.0f },
                                          { "amp.release", 0.12f }, { "master.volume", 0.68f } }) });

    presets.push_back ({ "Warm Square Classroom", "Starter",
                         "A square wave with a gentler filter so beginners can hear and see the hollow pulse.",
                         { "lesson", "square", "warm" },
                         withOverrides ({ { "osc1.wave", 3.0f }, { "filter.cutoff", 3400.0f }, { "filter.resonance", 0.18f },
                                          { "amp.decay", 0.22f }, { "amp.sustain", 0.74f }, { "master.volume", 0.64f } }) });

    presets.push_back ({ "Neon Glass Pluck", "Pluck",
                         "Fast envelopes and a bright filter snap for an exciting first pluck sound.",
                         { "pluck", "bright", "filter-envelope" },
                         withOverrides ({ { "osc1.wave", 3.0f }, { "osc1.level", 0.72f }, { "osc2.on", 1.0f },
                                          { "osc2.wave", 1.0f }, { "osc2.level", 0.28f }, { "osc2.fine", 5.0f },
                                          { "filter.cutoff", 1050.0f }, { "filter.resonance", 0.48f }, { "filter.envAmount", 0.86f },
                                          { "amp.attack", 0.002f }, { "amp.decay", 0.17f }, { "amp.sustain", 0.0f },
                                          { "amp.release", 0.09f }, { "fenv.attack", 0.002f }, { "fenv.decay", 0.23f },
                                          { "fenv.sustain", 0.0f }, { "fenv.release", 0.08f }, { "master.volume", 0.68f } }) });

    presets.push_back ({ "Velvet Beginner Pad", "Pad",
                         "Soft dual oscillators with slow envelopes for learning why attack and release matter.",
                         { "pad", "soft", "detuned" },
                         withOverrides ({ { "osc1.wave", 1.0f }, { "osc1.level", 0.48f }, { "osc2.on", 1.0f },
                                          { "osc2.wave", 0.0f }, { "osc2.level", 0.34f }, { "osc2.fine", -7.0f },
                                          { "filter.cutoff", 2400.0f }, { "filter.resonance", 0.16f }, { "filter.envAmount", 0.24f },
                                          { "amp.attack", 1.25f }, { "amp.decay", 1.4f }, { "amp.sustain", 0.78f },
                                          { "amp.release", 2.2f }, { "fenv.attack", 0.85f }, { "fenv.decay", 1.7f },
                                          { "fenv.sustain", 0.36f }, { "fenv.release", 2.1f }, { "lfo.wave", 0.0f },
                                          { "lfo.rate", 0.22f }, { "lfo.amount", 0.08f }, { "lfo.destination", 1.0f },
                                          { "master.volume", 0.7f } }) });

    presets.push_back ({ "Gravity Bass", "Bass",
                         "A focused mono bass with a square core and a quick resonant filter bite.",
                         { "bass", "mono", "punch" },
                         withOverrides ({ { "osc1.wave", 3.0f }, { "osc1.octave", -1.0f }, { "osc1.level", 0.82f },
                                          { "osc2.on", 1.0f }, { "osc2.wave", 2.0f }, { "osc2.octave", -1.0f },
                                          { "osc2.level", 0.32f }, { "filter.cutoff", 720.0f }, { "filter.resonance", 0.34f },
                                          { "filter.envAmount", 0.58f }, { "amp.attack", 0.004f }, { "amp.decay", 0.24f },
                                          { "amp.sustain", 0.52f }, { "amp.release", 0.08f }, { "fenv.decay", 0.31f },
                                          { "voice.mode", 1.0f }, { "master.volume", 0.66f } }) });

    presets.push_back ({ "Moonlit Mono Lead", "Lead",
                         "Detuned saws, mono mode, and mod-wheel vibrato for a playable lead lesson.",
                         { "lead", "mono", "mod-wheel" },
                         withOverrides ({ { "osc1.wave", 2.0f }, { "osc1.level", 0.62f }, { "osc2.on", 1.0f },
                                          { "osc2.wave", 2.0f }, { "osc2.level", 0.44f }, { "osc2.fine", 8.0f },
                                          { "filter.cutoff", 4300.0f }, { "filter.resonance", 0.26f }, { "lfo.wave", 0.0f },
                                          { "lfo.rate", 5.8f }, { "lfo.amount", 0.16f }, { "lfo.destination", 0.0f },
                                          { "amp.attack", 0.008f }, { "amp.release", 0.15f }, { "voice.mode", 1.0f },
                                          { "master.volume", 0.62f } }) });

    presets.push_back ({ "Waterline Arp", "Motion",
                         "A tempo-synced filter ripple that locks to the host and turns simple notes into movement.",
                         { "sync", "arp", "filter-lfo" },
                         withOverrides ({ { "osc1.wave", 3.0f }, { "osc1.level", 0.56f }, { "osc2.on", 1.0f },
                                          { "osc2.wave", 1.0f }, { "osc2.level", 0.28f }, { "osc2.fine", 4.0f },
                                          { "filter.cutoff", 1800.0f }, { "filter.resonance", 0.34f }, { "filter.envAmount", 0.32f },
                                          { "amp.attack", 0.004f }, { "amp.decay", 0.18f }, { "amp.sustain", 0.28f },
                                          { "amp.release", 0.12f }, { "lfo.wave", 1.0f }, { "lfo.sync", 1.0f },
                                          { "lfo.division", 4.0f }, { "lfo.amount", 0.42f }, { "lfo.destination", 1.0f },
                                          { "master.volume", 0.64f } }) });

    presets.push_back ({ "Filter Classroom Sweep", "Starter",
                         "Noise plus saw into a resonant low-pass sweep, designed to show cutoff movement clearly.",
                         { "lesson", "filter", "sweep" },
                         withOverrides ({ { "osc1.wave", 2.0f }, { "osc1.level", 0.46f }, { "noise.level", 0.22f },
                                          { "filter.cutoff", 600.0f }, { "filter.resonance", 0.62f }, { "filter.envAmount", 0.92f },
                                          { "amp.attack", 0.02f }, { "amp.decay", 0.78f }, { "amp.sustain", 0.0f },
                                          { "amp.release", 0.28f }, { "fenv.attack", 0.01f }, { "fenv.decay", 1.05f },
                                          { "fenv.sustain", 0.0f }, { "fenv.release", 0.28f }, { "master.volume", 0.56f } }) });

    presets.push_back ({ "Noise Riser Lab", "FX",
                         "A white-noise riser patch for learning how noise and resonance create synth effects.",
                         { "fx", "noise", "riser" },
                         withOverrides ({ { "osc1.on", 0.0f }, { "osc1.level", 0.0f }, { "noise.level", 0.78f },
                                          { "filter.cutoff", 780.0f }, { "filter.resonance", 0.72f }, { "filter.envAmount", 0.95f },
                                          { "amp.attack", 0.08f }, { "amp.decay", 1.1f }, { "amp.sustain", 0.0f },
                                          { "amp.release", 0.4f }, { "fenv.attack", 0.02f }, { "fenv.decay", 1.35f },
                                          { "fenv.sustain", 0.0f }, { "fenv.release", 0.35f }, { "master.volume", 0.52f } }) });

    presets.push_back ({ "Aftertouch Bloom", "Lead",
                         "A smooth lead that opens brighter when the keyboard sends pressure.",
                         { "lead", "aftertouch", "expressive" },
                         withOverrides ({ { "osc1.wave", 1.0f }, { "osc1.level", 0.66f }, { "osc2.on", 1.0f },
                                          { "osc2.wave", 2.0f }, { "osc2.level", 0.24f }, { "osc2.fine", -5.0f },
                                          { "filter.cutoff", 2200.0f }, { "filter.resonance", 0.22f }, { "filter.envAmount", 0.22f },
                                          { "amp.attack", 0.04f }, { "amp.decay", 0.34f }, { "amp.sustain", 0.72f },
                                          { "amp.release", 0.32f }, { "voice.mode", 1.0f }, { "master.volume", 0.64f } }) });

    presets.push_back ({ "Two-Osc Detune Choir", "Pad",
                         "A wide beginner-friendly detune patch that makes oscillator beating visible in the waveform.",
                         { "pad", "detune", "beating" },
                         withOverrides ({ { "osc1.wave", 2.0f }, { "osc1.level", 0.46f }, { "osc2.on", 1.0f },
                                          { "osc2.wave", 2.0f }, { "osc2.level", 0.46f }, { "osc2.fine", 12.0f },
                                          { "filter.cutoff", 3000.0f }, { "filter.resonance", 0.14f }, { "amp.attack", 0.72f },
                                          { "amp.decay", 1.2f }, { "amp.sustain", 0.82f }, { "amp.release", 1.6f },
                                          { "lfo.wave", 0.0f }, { "lfo.rate", 0.35f }, { "lfo.amount", 0.06f },
                                          { "lfo.destination", 1.0f }, { "master.volume", 0.68f } }) });

    presets.push_back ({ "Subtle Triangle Keys", "Keys",
                         "A gentle triangle/sine key patch for hearing how simple waves can still feel musical.",
                         { "keys", "triangle", "soft" },
                         withOverrides ({ { "osc1.wave", 1.0f }, { "osc1.level", 0.72f }, { "osc2.on", 1.0f },
                                          { "osc2.wave", 0.0f }, { "osc2.level", 0.18f }, { "osc2.octave", 1.0f },
                                          { "filter.cutoff", 5200.0f }, { "filter.resonance", 0.1f }, { "amp.attack", 0.012f },
                                          { "amp.decay", 0.42f }, { "amp.sustain", 0.54f }, { "amp.release", 0.38f },
                                          { "master.volume", 0.7f } }) });

    presets.push_back ({ "Chiptune Gate", "Motion",
                         "A square-wave amplitude LFO locked to sixteenth notes for instant rhythmic synthesis.",
                         { "sync", "square", "amplitude" },
                         withOverrides ({ { "osc1.wave", 3.0f }, { "osc1.level", 0.72f }, { "osc2.on", 1.0f },
                                          { "osc2.wave", 3.0f }, { "osc2.octave", 1.0f }, { "osc2.level", 0.22f },
                                          { "filter.cutoff", 7200.0f }, { "filter.resonance", 0.18f }, { "amp.attack", 0.002f },
                                          { "amp.decay", 0.18f }, { "amp.sustain", 0.7f }, { "amp.release", 0.08f },
                                          { "lfo.wave", 2.0f }, { "lfo.sync", 1.0f }, { "lfo.division", 4.0f },
                                          { "lfo.amount", 0.62f }, { "lfo.destination", 2.0f }, { "master.volume", 0.58f } }) });

    presets.push_back ({ "Dark Sync Bass", "Bass",
                         "A host-synced filter pulse bass with a darker two-oscillator body.",
                         { "bass", "sync", "filter-lfo" },
                         withOverrides ({ { "osc1.wave", 3.0f }, { "osc1.octave", -1.0f }, { "osc1.level", 0.74f },
                                          { "osc2.on", 1.0f }, { "osc2.wave", 2.0f }, { "osc2.octave", -1.0f },
                                          { "osc2.level", 0.38f }, { "osc2.fine", -4.0f }, { "filter.cutoff", 520.0f },
                                          { "filter.resonance", 0.46f }, { "filter.envAmount", 0.42f }, { "amp.attack", 0.003f },
                                          { "amp.decay", 0.26f }, { "amp.sustain", 0.56f }, { "amp.release", 0.08f },
                                          { "lfo.wave", 1.0f }, { "lfo.sync", 1.0f }, { "lfo.division", 3.0f },
                                          { "lfo.amount", 0.28f }, { "lfo.destination", 1.0f }, { "voice.mode", 1.0f },
                                          { "master.volume", 0.62f } }) });

    presets.push_back ({ "Prism Bell", "Keys",
                         "A glassy octave patch with no noise, built to show how sine and triangle layers combine.",
                         { "bell", "octave", "glass" },
                         withOverrides ({ { "osc1.wave", 0.0f }, { "osc1.level", 0.56f }, { "osc2.on", 1.0f },
                                          { "osc2.wave", 1.0f }, { "osc2.octave", 1.0f }, { "osc2.level", 0.34f },
                                          { "osc2.fine", 3.0f }, { "filter.cutoff", 9500.0f }, { "filter.resonance", 0.12f },
                                          { "amp.attack", 0.004f }, { "amp.decay", 1.35f }, { "amp.sustain", 0.0f },
                                          { "amp.release", 1.1f }, { "master.volume", 0.7f } }) });

    presets.push_back ({ "Airwave Drone", "Pad",
                         "Slow, airy motion for exploring LFO-to-filter modulation without needing to play fast notes.",
                         { "pad", "drone", "lfo" },
                         withOverrides ({ { "osc1.wave", 1.0f }, { "osc1.octave", -1.0f }, { "osc1.level", 0.46f },
                                          { "osc2.on", 1.0f }, { "osc2.wave", 2.0f }, { "osc2.level", 0.32f },
                                          { "osc2.fine", -9.0f }, { "noise.level", 0.08f }, { "filter.cutoff", 1500.0f },
                                          { "filter.resonance", 0.2f }, { "amp.attack", 2.2f }, { "amp.decay", 2.0f },
                                          { "amp.sustain", 0.84f }, { "amp.release", 3.0f }, { "lfo.wave", 0.0f },
                                          { "lfo.rate", 0.12f }, { "lfo.amount", 0.2f }, { "lfo.destination", 1.0f },
                                          { "master.volume", 0.66f } }) });

    return presets;
}
} // namespace

const std::vector<Preset>& PresetManager::factoryPresets()
{
    // Built on first use; C++ guarantees one thread builds it while concurrent first callers wait.
    static const std::vector<Preset> presets = buildFactoryPresets();
    return presets;
}
