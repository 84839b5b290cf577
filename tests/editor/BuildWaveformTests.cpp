/*
 * Tests BuildWaveform's two entry points. pointAt evaluates the oscillators and noise at a time t
 * and returns oscillator 1, oscillator 2 and their limited sum. ParameterSource::read turns the
 * values in a parameter tree into Settings. Cases either feed hand-built Settings to pointAt, or
 * set plain parameter values on a ParameterHost and read the Settings back. The last test builds a
 * tree holding only two parameters, to show that identifiers naming no parameter read as zero.
 */
#include "ParameterHost.h"
#include "editor/BuildWaveform.h"
#include "processor/ParameterLayout.h"

#include <gtest/gtest.h>

#include <cmath>

// Turns oscillator 1 on at level 1 with the given wave index and frequency ratio. All other fields
// keep Settings' defaults.
BuildWaveform::Settings oscillator1 (int wave, double ratio = 1.0)
{
    BuildWaveform::Settings settings;
    settings.oscillators[0] = { true, 1.0f, wave, ratio };
    return settings;
}

TEST (BuildWaveform, SumIsThreeQuartersOfTheOscillatorsAndNoiseLimitedToOne)
{
    auto noiseOnly = BuildWaveform::Settings {};
    noiseOnly.noise = 1.0f;

    auto twoSquares = oscillator1 (3);
    twoSquares.oscillators[1] = { true, 1.0f, 3, 1.0 };

    auto offButLoud = BuildWaveform::Settings {};
    offButLoud.oscillators[0] = { false, 1.0f, 2, 1.0 };

    // The sum is 0.75 × (osc1 + osc2 + noise), clamped to [-1, 1]. A saw at t = 0.125 gives -0.5,
    // so the sum is -0.375. Two in-phase squares give 2 × 0.75 = 1.5, which clips to 1. At ratio 1
    // a wave repeats every 0.5 of t, so a sine peaks at 1/8 and a saw restarts at 0.5.
    struct Case { const char* name; BuildWaveform::Settings settings; double t; float osc1; float osc2; float sum; };
    const Case cases[] = {
        { "saw starts at -1", oscillator1 (2), 0.0, -1.0f, 0.0f, -0.75f },
        { "saw a quarter into its first cycle", oscillator1 (2), 0.125, -0.5f, 0.0f, -0.375f },
        { "saw's second cycle starts at mid width", oscillator1 (2), 0.5, -1.0f, 0.0f, -0.75f },
        { "saw just before its wrap", oscillator1 (2), 0.4995, 0.998f, 0.0f, 0.7485f },
        { "octave up: four cycles, sine peak at 1/16", oscillator1 (0, 2.0), 1.0 / 16.0, 1.0f, 0.0f, 0.75f },
        { "untuned sine peak at 1/8", oscillator1 (0), 1.0 / 8.0, 1.0f, 0.0f, 0.75f },
        { "triangle", oscillator1 (1), 0.125, 0.0f, 0.0f, 0.0f },
        { "noise at t = 0", noiseOnly, 0.0, 0.0f, 0.0f, 0.75f * 0.6777778f },
        { "in-phase squares clip high", twoSquares, 0.1, 1.0f, 1.0f, 1.0f },
        { "in-phase squares clip low", twoSquares, 0.3, -1.0f, -1.0f, -1.0f },
        { "an oscillator that is off draws 0", offButLoud, 0.2, 0.0f, 0.0f, 0.0f },
        { "an unknown wave index draws 0", oscillator1 (7), 0.2, 0.0f, 0.0f, 0.0f },
    };

    // Each of the three outputs must match within 1e-4. The case name is streamed so a failure
    // says which row broke.
    for (const auto& c : cases)
    {
        const auto point = BuildWaveform::pointAt (c.settings, c.t);
        EXPECT_NEAR (point.osc1, c.osc1, 1.0e-4f) << c.name;
        EXPECT_NEAR (point.osc2, c.osc2, 1.0e-4f) << c.name;
        EXPECT_NEAR (point.sum, c.sum, 1.0e-4f) << c.name;
    }
}

// A fine tune of 100 cents must give the same ratio as one semitone, 2^(1/12) ≈ 1.05946. An octave
// of 1 must give exactly 2.
TEST (BuildWaveform, TuningFromParametersFineTuneHundredCentsEqualsOneSemitone)
{
    ParameterHost host;
    const BuildWaveform::ParameterSource source (host.apvts);
    // Writes plain (unnormalised) values. The source keeps the tree, so each later read() sees the
    // new values.
    const auto set = [&] (const char* id, float value) { Parameters::setParameterPlainValue (host.apvts, id, value); };

    set ("osc1.fine", 100.0f);
    const auto byFine = source.read().oscillators[0].ratio;
    // Fine is reset first so the second ratio comes from the semitone alone.
    set ("osc1.fine", 0.0f);
    set ("osc1.semitone", 1.0f);
    EXPECT_NEAR (source.read().oscillators[0].ratio, byFine, 1.0e-9);
    EXPECT_NEAR (byFine, std::pow (2.0, 1.0 / 12.0), 1.0e-6);

    // Semitone goes back to 0 so the octave alone sets the ratio, and it can be compared exactly
    // with 2.
    set ("osc1.semitone", 0.0f);
    set ("osc1.octave", 1.0f);
    set ("osc1.wave", 3.0f);
    set ("osc2.on", 1.0f);
    set ("osc2.level", 0.25f);
    set ("noise.level", 0.5f);
    const auto settings = source.read();
    EXPECT_DOUBLE_EQ (settings.oscillators[0].ratio, 2.0);
    EXPECT_EQ (settings.oscillators[0].wave, 3);
    EXPECT_TRUE (settings.oscillators[1].on);
    EXPECT_FLOAT_EQ (settings.oscillators[1].level, 0.25f);
    EXPECT_FLOAT_EQ (settings.noise, 0.5f);
}

/** A parameter layout that holds only oscillator 1's wave and level: the other eleven identifiers
    the view reads name no parameter in it. */
static juce::AudioProcessorValueTreeState::ParameterLayout partialLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "osc1.wave", 1 }, "Wave",
                                                              juce::StringArray { "Sine", "Triangle", "Saw", "Square" }, 3));
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "osc1.level", 1 }, "Level", 0.0f, 1.0f, 0.7f));
    return layout;
}

TEST (BuildWaveform, IdentifierThatNamesNoParameterReadsAsZero)
{
    // A null raw-value pointer, which getRawParameterValue returns for an unknown identifier,
    // reads as 0.
    EXPECT_EQ (BuildWaveform::rawValue (nullptr), 0.0f);

    ParameterHost host { partialLayout() };
    ASSERT_EQ (host.apvts.getRawParameterValue ("osc1.on"), nullptr);

    // The wave (3) and level (0.7) come from the partial layout's defaults. Missing octave,
    // semitone and fine read as 0, so the ratio is 2^0 = 1.
    const auto settings = BuildWaveform::ParameterSource (host.apvts).read();
    EXPECT_FALSE (settings.oscillators[0].on);   // "osc1.on" missing: off, though its level is there
    EXPECT_EQ (settings.oscillators[0].wave, 3);
    EXPECT_FLOAT_EQ (settings.oscillators[0].level, 0.7f);
    EXPECT_DOUBLE_EQ (settings.oscillators[0].ratio, 1.0);
    EXPECT_FALSE (settings.oscillators[1].on);
    EXPECT_EQ (settings.oscillators[1].level, 0.0f);
    EXPECT_EQ (settings.noise, 0.0f);
}
