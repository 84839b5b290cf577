#pragma once

#include "ControlVisualType.h"
#include "SectionComponent.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** The builders of the editor's eight section panels. Each returns a new section with all its
    controls added; every control is bound to the given apvts and gets its own copy of onHint. */
namespace SectionBuilders
{
    /** "Oscillator n"; the controls use the "osc1." identifiers when n is 1, else the "osc2." ones. */
    std::unique_ptr<SectionComponent> createOscillatorSection (juce::AudioProcessorValueTreeState& apvts,
                                                               int oscillatorNumber,
                                                               const HintCallback& onHint);

    /** "Mixer / Noise". */
    std::unique_ptr<SectionComponent> createMixerSection (juce::AudioProcessorValueTreeState& apvts,
                                                          const HintCallback& onHint);

    /** "Filter". */
    std::unique_ptr<SectionComponent> createFilterSection (juce::AudioProcessorValueTreeState& apvts,
                                                           const HintCallback& onHint);

    /** The amp envelope ("amp." identifiers) or, with isFilterEnvelope, the filter envelope ("fenv."). */
    std::unique_ptr<SectionComponent> createEnvelopeSection (juce::AudioProcessorValueTreeState& apvts,
                                                             const juce::String& title,
                                                             bool isFilterEnvelope,
                                                             const HintCallback& onHint);

    /** "LFO". */
    std::unique_ptr<SectionComponent> createLFOSection (juce::AudioProcessorValueTreeState& apvts,
                                                        const HintCallback& onHint);

    /** "Voice / Master". */
    std::unique_ptr<SectionComponent> createVoiceMasterSection (juce::AudioProcessorValueTreeState& apvts,
                                                                const HintCallback& onHint);
}
