/*
 * Declares every parameter of the plugin in one function, createParameters, which serves both as
 * the processor's layout and as the source of each parameter's default, so a default is written
 * only once. The remaining functions convert between a parameter's own units and the normalised
 * 0..1 value that hosts store. getDefaultPlainValue builds its table on first use and never
 * changes it afterwards. setParameterPlainValue wraps each change in a begin/end gesture so the
 * host records it as one edit.
 */
#include "ParameterLayout.h"

#include <cmath>

namespace
{
// Every parameter is created with ParameterID version 1. The label is the unit text shown beside
// the value.
std::unique_ptr<juce::AudioParameterFloat> floatParam (const juce::String& id, const juce::String& name,
                                                       juce::NormalisableRange<float> range, float defaultValue,
                                                       const juce::String& label)
{
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, name, range, defaultValue,
                                                        juce::AudioParameterFloatAttributes().withLabel (label));
}

std::unique_ptr<juce::AudioParameterChoice> choiceParam (const juce::String& id, const juce::String& name,
                                                         const juce::StringArray& choices, int defaultIndex)
{
    return std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { id, 1 }, name, choices, defaultIndex);
}

std::unique_ptr<juce::AudioParameterInt> intParam (const juce::String& id, const juce::String& name,
                                                   int minimum, int maximum, int defaultValue)
{
    return std::make_unique<juce::AudioParameterInt> (juce::ParameterID { id, 1 }, name, minimum, maximum, defaultValue);
}

std::unique_ptr<juce::AudioParameterBool> boolParam (const juce::String& id, const juce::String& name, bool defaultValue)
{
    return std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id, 1 }, name, defaultValue);
}

std::vector<std::unique_ptr<juce::RangedAudioParameter>> createParameters()
{
    // Each range is { start, end, step, skew }. A skew of 1 is linear, and a skew below 1 spreads
    // the low end over more of the 0..1 control.
    const juce::NormalisableRange<float> levelRange { 0.0f, 1.0f, 0.001f, 1.0f };
    const juce::NormalisableRange<float> fineTuneRange { -100.0f, 100.0f, 0.1f, 1.0f };
    const juce::NormalisableRange<float> timeRange { 0.001f, 8.0f, 0.001f, 0.35f };
    // With skew 0.25, normalised 0.5 maps to 20 + 19980 × 0.5⁴ ≈ 1269 Hz, so half the control
    // covers the lowest frequencies.
    const juce::NormalisableRange<float> cutoffRange { 20.0f, 20000.0f, 0.01f, 0.25f };
    const juce::NormalisableRange<float> resonanceRange { 0.1f, 1.0f, 0.001f, 1.0f };
    const juce::NormalisableRange<float> lfoRateRange { 0.05f, 20.0f, 0.001f, 0.4f };
    // A step of 5 limits the UI size to 85, 90, … 125 percent, nine values in all.
    const juce::NormalisableRange<float> uiSizeRange { 85.0f, 125.0f, 5.0f, 1.0f };

    const juce::StringArray oscWaves { "Sine", "Triangle", "Saw", "Square" };

    std::vector<std::unique_ptr<juce::RangedAudioParameter>> params;

    // The choice default is an index, so 2 selects Saw from oscWaves.
    params.push_back (choiceParam (ID::osc1Wave, "Oscillator 1 Wave", oscWaves, 2));
    params.push_back (intParam (ID::osc1Octave, "Oscillator 1 Octave", -2, 2, 0));
    params.push_back (intParam (ID::osc1Semitone, "Oscillator 1 Semitone", -12, 12, 0));
    params.push_back (floatParam (ID::osc1Fine, "Oscillator 1 Fine Tune", fineTuneRange, 0.0f, "cents"));
    params.push_back (floatParam (ID::osc1Level, "Oscillator 1 Level", levelRange, 0.8f, {}));
    params.push_back (boolParam (ID::osc1On, "Oscillator 1 On", true));

    params.push_back (choiceParam (ID::osc2Wave, "Oscillator 2 Wave", oscWaves, 2));
    params.push_back (intParam (ID::osc2Octave, "Oscillator 2 Octave", -2, 2, 0));
    params.push_back (intParam (ID::osc2Semitone, "Oscillator 2 Semitone", -12, 12, 0));
    params.push_back (floatParam (ID::osc2Fine, "Oscillator 2 Fine Tune", fineTuneRange, 0.0f, "cents"));
    // Oscillator 2 starts off at level 0, so the default sound uses only oscillator 1.
    params.push_back (floatParam (ID::osc2Level, "Oscillator 2 Level", levelRange, 0.0f, {}));
    params.push_back (boolParam (ID::osc2On, "Oscillator 2 On", false));

    params.push_back (floatParam (ID::noiseLevel, "Noise Level", levelRange, 0.0f, {}));

    params.push_back (choiceParam (ID::filterType, "Filter Type",
                                   { "Low-pass 24 dB", "Low-pass 12 dB", "High-pass 12 dB" }, 0));
    params.push_back (floatParam (ID::filterCutoff, "Filter Cutoff", cutoffRange, 9000.0f, "Hz"));
    params.push_back (floatParam (ID::filterResonance, "Filter Resonance", resonanceRange, 0.2f, {}));
    params.push_back (floatParam (ID::filterEnvAmount, "Filter Env Amount", levelRange, 0.0f, {}));

    params.push_back (floatParam (ID::ampAttack, "Amp Attack", timeRange, 0.01f, "s"));
    params.push_back (floatParam (ID::ampDecay, "Amp Decay", timeRange, 0.35f, "s"));
    params.push_back (floatParam (ID::ampSustain, "Amp Sustain", levelRange, 0.8f, {}));
    params.push_back (floatParam (ID::ampRelease, "Amp Release", timeRange, 0.18f, "s"));

    params.push_back (floatParam (ID::fenvAttack, "Filter Attack", timeRange, 0.01f, "s"));
    params.push_back (floatParam (ID::fenvDecay, "Filter Decay", timeRange, 0.35f, "s"));
    params.push_back (floatParam (ID::fenvSustain, "Filter Sustain", levelRange, 0.0f, {}));
    params.push_back (floatParam (ID::fenvRelease, "Filter Release", timeRange, 0.18f, "s"));

    params.push_back (choiceParam (ID::lfoWave, "LFO Wave", { "Sine", "Triangle", "Square" }, 0));
    params.push_back (floatParam (ID::lfoRate, "LFO Rate", lfoRateRange, 5.0f, "Hz"));
    params.push_back (boolParam (ID::lfoSync, "LFO Tempo Sync", false));
    params.push_back (choiceParam (ID::lfoDivision, "LFO Division", { "1 bar", "1/2", "1/4", "1/8", "1/16", "1/8T" }, 2));
    params.push_back (floatParam (ID::lfoAmount, "LFO Amount", levelRange, 0.0f, {}));
    params.push_back (choiceParam (ID::lfoDestination, "LFO Destination", { "Pitch", "Filter", "Amplitude" }, 0));

    params.push_back (choiceParam (ID::voiceMode, "Voice Mode", { "Poly", "Mono" }, 0));
    params.push_back (floatParam (ID::masterVolume, "Master Volume", levelRange, 0.75f, {}));

    // These three editor settings are in the layout but not in soundParameterIds, so presets never
    // change them.
    params.push_back (boolParam (ID::uiHints, "Learning Hints", true));
    params.push_back (choiceParam (ID::uiTheme, "Theme", { "Plasma Dark", "Studio Light" }, 0));
    params.push_back (floatParam (ID::uiSize, "UI Size", uiSizeRange, 100.0f, "%"));

    // Each call creates a new set of parameters. The layout owns one set, and the defaults table
    // below reads another.
    return params;
}

// A new float parameter holds its default exactly as written above, where the trip through its
// normalised default could move it by a rounding step on a skewed range. The other kinds hold whole
// numbers, which that trip keeps.
float defaultPlainValue (const juce::RangedAudioParameter& parameter)
{
    // A freshly created parameter's current value is its default, so get() returns the float
    // exactly as written in createParameters.
    if (auto* floatParameter = dynamic_cast<const juce::AudioParameterFloat*> (&parameter))
        return floatParameter->get();

    // Example: a 4-way choice with default index 2 has the normalised default 2/3, and converting
    // it back yields exactly 2.
    return parameter.convertFrom0to1 (parameter.getDefaultValue());
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout Parameters::createParameterLayout()
{
    auto params = createParameters();
    return { params.begin(), params.end() };
}

// The table holds all 36 parameters, editor settings included, and is searched linearly on each
// call.
float Parameters::getDefaultPlainValue (const juce::String& id)
{
    // Read from the layout itself, once, so each default is written in one place only.
    static const auto defaults = []
    {
        std::vector<std::pair<juce::String, float>> byId;

        for (const auto& parameter : createParameters())
            byId.emplace_back (parameter->getParameterID(), defaultPlainValue (*parameter));

        return byId;
    }();

    for (const auto& [parameterId, value] : defaults)
        if (parameterId == id)
            return value;

    // An unknown identifier gives 0, which cannot be told apart from a real default of 0.
    return 0.0f;
}

float Parameters::getParameterPlainValue (juce::AudioProcessorValueTreeState& apvts, const juce::String& id)
{
    // getValue returns the normalised value, and convertFrom0to1 maps it back through the range's
    // skew to plain units.
    if (auto* parameter = apvts.getParameter (id))
        return parameter->convertFrom0to1 (parameter->getValue());

    return 0.0f;
}

void Parameters::setParameterPlainValue (juce::AudioProcessorValueTreeState& apvts, const juce::String& id, float plainValue)
{
    auto* parameter = apvts.getParameter (id);

    // A NaN would pass JUCE's snapping untouched and reach the audio, so it is dropped. The range's
    // conversion clamps everything else, infinities included, to the range and so to 0..1.
    if (parameter == nullptr || std::isnan (plainValue))
        return;

    // Beginning and ending a gesture around the single change makes hosts record it as one
    // complete edit.
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    parameter->endChangeGesture();
}
