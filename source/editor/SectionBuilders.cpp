/*
 * Builds the editor's section panels: each builder makes a SectionComponent with its title, then
 * adds its controls through a short-lived SectionFiller that binds each one to the apvts and the
 * hint callback. The order of the add calls is the order of the controls in the section's grid,
 * filled row by row, so moving a call moves the control. The oscillator and envelope builders each
 * pick between two sets of parameter identifiers with one flag, so one function serves both
 * instances.
 */
#include "SectionBuilders.h"

#include "ParameterCombo.h"
#include "ParameterSlider.h"
#include "ParameterToggle.h"
#include "processor/ParameterLayout.h"

namespace SectionBuilders
{
namespace
{
    /** Adds controls to one section, each bound to the apvts and holding its own copy of the callback. */
    struct SectionFiller
    {
        // These are references, not copies. A filler is made on the stack inside each builder and
        // must not outlive the apvts, the caller's callback or the section it fills.
        juce::AudioProcessorValueTreeState& apvts;
        const HintCallback& onHint;
        SectionComponent& section;

        // Each helper constructs the control and hands ownership to the section, which appends it
        // after the controls already added.
        void slider (const juce::String& id, const juce::String& label, ControlVisualType type, const juce::String& hint)
        {
            section.addControl (std::make_unique<ParameterSlider> (apvts, id, label, hint, type, onHint));
        }

        void combo (const juce::String& id, const juce::String& label, ControlVisualType type, const juce::String& hint)
        {
            section.addControl (std::make_unique<ParameterCombo> (apvts, id, label, hint, type, onHint));
        }

        // Toggles take no ControlVisualType; their constructor gets only the apvts, id, label,
        // hint and callback.
        void toggle (const juce::String& id, const juce::String& label, const juce::String& hint)
        {
            section.addControl (std::make_unique<ParameterToggle> (apvts, id, label, hint, onHint));
        }
    };
}

std::unique_ptr<SectionComponent> createOscillatorSection (juce::AudioProcessorValueTreeState& apvts,
                                                           int oscillatorNumber,
                                                           const HintCallback& onHint)
{
    // The number appears only in the title, while the identifiers depend solely on isFirst. Any
    // number other than 1, such as 3, gives "Oscillator 3" bound to the osc2 parameters.
    auto section = std::make_unique<SectionComponent> ("Oscillator " + juce::String (oscillatorNumber));
    const bool isFirst = oscillatorNumber == 1;
    SectionFiller add { apvts, onHint, *section };

    // There are six controls, so columnsFor gives three columns when the section is at least 381
    // px wide and two otherwise. In a wide section, Waveform, On and Octave share the first row.
    add.combo (isFirst ? ID::osc1Wave : ID::osc2Wave, "Waveform", ControlVisualType::waveform,
               "The oscillator shape. Sine is smooth, saw is bright, square is hollow, and triangle sits between sine and square.");
    add.toggle (isFirst ? ID::osc1On : ID::osc2On, "On", "Turns this oscillator layer on or off.");
    add.slider (isFirst ? ID::osc1Octave : ID::osc2Octave, "Octave", ControlVisualType::pitch, "Moves the oscillator in wide octave steps.");
    add.slider (isFirst ? ID::osc1Semitone : ID::osc2Semitone, "Semitone", ControlVisualType::pitch,
                "Moves the oscillator by musical semitones for intervals.");
    add.slider (isFirst ? ID::osc1Fine : ID::osc2Fine, "Fine", ControlVisualType::pitch,
                "Tiny cent tuning creates chorus-like beating when two oscillators play together.");
    // This slider uses the same identifier as the mixer section's "Osc 1" or "Osc 2" slider.
    add.slider (isFirst ? ID::osc1Level : ID::osc2Level, "Level", ControlVisualType::level,
                "How much of this oscillator enters the mixer before the filter.");
    return section;
}

std::unique_ptr<SectionComponent> createMixerSection (juce::AudioProcessorValueTreeState& apvts,
                                                      const HintCallback& onHint)
{
    auto section = std::make_unique<SectionComponent> ("Mixer / Noise");
    SectionFiller add { apvts, onHint, *section };

    // These reuse the identifiers of the oscillator sections' Level sliders, so each oscillator
    // level has two controls in the editor.
    add.slider (ID::osc1Level, "Osc 1", ControlVisualType::level, "Sets oscillator 1 level before the filter.");
    add.slider (ID::osc2Level, "Osc 2", ControlVisualType::level, "Sets oscillator 2 level before the filter.");
    // With three controls, the grid has two columns from 261 px wide and one below that, so Noise
    // starts a second row either way.
    add.slider (ID::noiseLevel, "Noise", ControlVisualType::level,
                "Adds white noise for texture, air, risers, percussion, and filter experiments.");
    return section;
}

std::unique_ptr<SectionComponent> createFilterSection (juce::AudioProcessorValueTreeState& apvts,
                                                       const HintCallback& onHint)
{
    auto section = std::make_unique<SectionComponent> ("Filter");
    SectionFiller add { apvts, onHint, *section };

    // There are four controls, so the grid has two columns from 261 px wide and one below that.
    add.combo (ID::filterType, "Type", ControlVisualType::filter,
               "Low-pass removes highs, high-pass removes lows, and 24 dB low-pass is the deeper classic synth slope.");
    add.slider (ID::filterCutoff, "Cutoff", ControlVisualType::filter,
                "The brightness door. Lower cutoff sounds darker; higher cutoff reveals more harmonics.");
    add.slider (ID::filterResonance, "Resonance", ControlVisualType::filter,
                "Boosts the area around the cutoff point, making sweeps more vocal or sharp.");
    add.slider (ID::filterEnvAmount, "Env Amt", ControlVisualType::envelope,
                "How strongly the filter envelope moves the cutoff after each note starts.");
    return section;
}

std::unique_ptr<SectionComponent> createEnvelopeSection (juce::AudioProcessorValueTreeState& apvts,
                                                         const juce::String& title,
                                                         bool isFilterEnvelope,
                                                         const HintCallback& onHint)
{
    auto section = std::make_unique<SectionComponent> (title);
    // The noun goes into the Attack, Decay and Release hints; the Sustain hint is the same for
    // both envelopes.
    const juce::String noun = isFilterEnvelope ? "filter brightness" : "sound volume";
    SectionFiller add { apvts, onHint, *section };

    // The title comes from the caller and the identifiers from the flag. Nothing here checks that
    // the two match.
    add.slider (isFilterEnvelope ? ID::fenvAttack : ID::ampAttack, "Attack", ControlVisualType::envelope,
                "How quickly the " + noun + " rises after a note begins.");
    add.slider (isFilterEnvelope ? ID::fenvDecay : ID::ampDecay, "Decay", ControlVisualType::envelope,
                "How quickly the " + noun + " falls after the attack peak.");
    add.slider (isFilterEnvelope ? ID::fenvSustain : ID::ampSustain, "Sustain", ControlVisualType::envelope,
                "The held level while your finger stays on the note.");
    add.slider (isFilterEnvelope ? ID::fenvRelease : ID::ampRelease, "Release", ControlVisualType::envelope,
                "How long the " + noun + " fades after the note ends.");
    return section;
}

std::unique_ptr<SectionComponent> createLFOSection (juce::AudioProcessorValueTreeState& apvts,
                                                    const HintCallback& onHint)
{
    auto section = std::make_unique<SectionComponent> ("LFO");
    SectionFiller add { apvts, onHint, *section };

    // The Division and Rate controls are both always present; their hints, not the layout, tell
    // which one applies with Sync on or off.
    add.combo (ID::lfoWave, "Wave", ControlVisualType::lfo,
               "The repeating modulation shape. Sine is smooth, triangle rises and falls evenly, square jumps.");
    add.slider (ID::lfoRate, "Rate", ControlVisualType::lfo, "How fast the LFO moves when Sync is off.");
    add.toggle (ID::lfoSync, "Sync", "Locks the LFO to the host tempo so movement follows the song.");
    add.combo (ID::lfoDivision, "Division", ControlVisualType::lfo, "The musical note value used when Sync is enabled.");
    add.slider (ID::lfoAmount, "Amount", ControlVisualType::lfo,
                "How strongly the LFO changes its destination. The mod wheel adds extra movement while you play.");
    // Destination is drawn with the mode visual type rather than the lfo one.
    add.combo (ID::lfoDestination, "Destination", ControlVisualType::mode,
               "Choose whether the LFO moves pitch, filter cutoff, or volume.");
    return section;
}

std::unique_ptr<SectionComponent> createVoiceMasterSection (juce::AudioProcessorValueTreeState& apvts,
                                                            const HintCallback& onHint)
{
    auto section = std::make_unique<SectionComponent> ("Voice / Master");
    SectionFiller add { apvts, onHint, *section };

    // With two controls, columnsFor gives two columns at any width, so Voice and Master sit side
    // by side.
    add.combo (ID::voiceMode, "Voice", ControlVisualType::mode,
               "Poly plays chords. Mono plays one note at a time for basses and leads.");
    add.slider (ID::masterVolume, "Master", ControlVisualType::level,
                "Final output level after the synth voice and soft safety saturation.");
    return section;
}
}
