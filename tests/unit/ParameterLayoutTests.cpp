/*
 * Checks the plug-in's parameter set against a hand-written table and tests the plain-value
 * helpers in Parameters. The first test walks all 36 rows, comparing each parameter's ID, name,
 * JUCE class, range, label, flags and defaults. It also checks that soundParameterIds is a prefix
 * of the same order. Later tests write plain values through setParameterPlainValue and read them
 * back both through getParameterPlainValue and through the atomic raw value. GestureRecorder hears
 * each write as a begin, a value change and an end, and the last test checks that unknown IDs and
 * NaN writes produce no events.
 */
#include "EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Selects which JUCE parameter class a row must be, and whether its range fields are checked.
enum class Kind { floating, integer, boolean, choice };

struct ParameterRow
{
    const char* id;
    const char* name;
    Kind kind;
    // Boolean and choice rows carry zeros here because they are never compared.
    float start, end, interval, skew;  // floats and ints only
    float defaultValue;                // plain value
    const char* label;
    juce::StringArray choices;
};

// Shared by both oscillators' wave choices.
const juce::StringArray oscWaves { "Sine", "Triangle", "Saw", "Square" };

// Ranges: level {0,1,0.001,1}, fine {-100,100,0.1,1}, time {0.001,8,0.001,0.35},
// cutoff {20,20000,0.01,0.25}, resonance {0.1,1,0.001,1}, LFO rate {0.05,20,0.001,0.4}, UI size {85,125,5,1}.
const std::vector<ParameterRow> expectedLayout {
    { "osc1.wave", "Oscillator 1 Wave", Kind::choice, 0, 0, 0, 0, 2, "", oscWaves },
    { "osc1.octave", "Oscillator 1 Octave", Kind::integer, -2, 2, 1, 1, 0, "", {} },
    { "osc1.semitone", "Oscillator 1 Semitone", Kind::integer, -12, 12, 1, 1, 0, "", {} },
    { "osc1.fine", "Oscillator 1 Fine Tune", Kind::floating, -100, 100, 0.1f, 1, 0, "cents", {} },
    { "osc1.level", "Oscillator 1 Level", Kind::floating, 0, 1, 0.001f, 1, 0.8f, "", {} },
    { "osc1.on", "Oscillator 1 On", Kind::boolean, 0, 0, 0, 0, 1, "", {} },
    { "osc2.wave", "Oscillator 2 Wave", Kind::choice, 0, 0, 0, 0, 2, "", oscWaves },
    { "osc2.octave", "Oscillator 2 Octave", Kind::integer, -2, 2, 1, 1, 0, "", {} },
    { "osc2.semitone", "Oscillator 2 Semitone", Kind::integer, -12, 12, 1, 1, 0, "", {} },
    { "osc2.fine", "Oscillator 2 Fine Tune", Kind::floating, -100, 100, 0.1f, 1, 0, "cents", {} },
    { "osc2.level", "Oscillator 2 Level", Kind::floating, 0, 1, 0.001f, 1, 0, "", {} },
    { "osc2.on", "Oscillator 2 On", Kind::boolean, 0, 0, 0, 0, 0, "", {} },
    { "noise.level", "Noise Level", Kind::floating, 0, 1, 0.001f, 1, 0, "", {} },
    { "filter.type", "Filter Type", Kind::choice, 0, 0, 0, 0, 0, "", { "Low-pass 24 dB", "Low-pass 12 dB", "High-pass 12 dB" } },
    { "filter.cutoff", "Filter Cutoff", Kind::floating, 20, 20000, 0.01f, 0.25f, 9000, "Hz", {} },
    { "filter.resonance", "Filter Resonance", Kind::floating, 0.1f, 1, 0.001f, 1, 0.2f, "", {} },
    { "filter.envAmount", "Filter Env Amount", Kind::floating, 0, 1, 0.001f, 1, 0, "", {} },
    { "amp.attack", "Amp Attack", Kind::floating, 0.001f, 8, 0.001f, 0.35f, 0.01f, "s", {} },
    { "amp.decay", "Amp Decay", Kind::floating, 0.001f, 8, 0.001f, 0.35f, 0.35f, "s", {} },
    { "amp.sustain", "Amp Sustain", Kind::floating, 0, 1, 0.001f, 1, 0.8f, "", {} },
    { "amp.release", "Amp Release", Kind::floating, 0.001f, 8, 0.001f, 0.35f, 0.18f, "s", {} },
    { "fenv.attack", "Filter Attack", Kind::floating, 0.001f, 8, 0.001f, 0.35f, 0.01f, "s", {} },
    { "fenv.decay", "Filter Decay", Kind::floating, 0.001f, 8, 0.001f, 0.35f, 0.35f, "s", {} },
    { "fenv.sustain", "Filter Sustain", Kind::floating, 0, 1, 0.001f, 1, 0, "", {} },
    { "fenv.release", "Filter Release", Kind::floating, 0.001f, 8, 0.001f, 0.35f, 0.18f, "s", {} },
    { "lfo.wave", "LFO Wave", Kind::choice, 0, 0, 0, 0, 0, "", { "Sine", "Triangle", "Square" } },
    { "lfo.rate", "LFO Rate", Kind::floating, 0.05f, 20, 0.001f, 0.4f, 5, "Hz", {} },
    { "lfo.sync", "LFO Tempo Sync", Kind::boolean, 0, 0, 0, 0, 0, "", {} },
    { "lfo.division", "LFO Division", Kind::choice, 0, 0, 0, 0, 2, "", { "1 bar", "1/2", "1/4", "1/8", "1/16", "1/8T" } },
    { "lfo.amount", "LFO Amount", Kind::floating, 0, 1, 0.001f, 1, 0, "", {} },
    { "lfo.destination", "LFO Destination", Kind::choice, 0, 0, 0, 0, 0, "", { "Pitch", "Filter", "Amplitude" } },
    { "voice.mode", "Voice Mode", Kind::choice, 0, 0, 0, 0, 0, "", { "Poly", "Mono" } },
    { "master.volume", "Master Volume", Kind::floating, 0, 1, 0.001f, 1, 0.75f, "", {} },
    { "ui.hints", "Learning Hints", Kind::boolean, 0, 0, 0, 0, 1, "", {} },
    { "ui.theme", "Theme", Kind::choice, 0, 0, 0, 0, 0, "", { "Plasma Dark", "Studio Light" } },
    { "ui.size", "UI Size", Kind::floating, 85, 125, 5, 1, 100, "%", {} },
};

// Absolute plus relative slack, for example 9000 allows about 0.009 and 0 allows 1e-6.
float tolerance (float value) { return 1.0e-6f + std::abs (value) * 1.0e-6f; }

/** Records what a parameter tells its listeners, in order: B(egin), V(alue), E(nd). */
struct GestureRecorder : juce::AudioProcessorParameter::Listener
{
    // Appends one letter per callback, so the string shows both how many events came and in what
    // order.
    void parameterValueChanged (int, float) override { events += "V"; }
    void parameterGestureChanged (int, bool starting) override { events += starting ? "B" : "E"; }
    std::string events;
};
} // namespace

TEST (ParameterLayout, HoldsTheThirtySixParametersInOrderWithTheirDefaults)
{
    ParameterHost host;
    const auto& parameters = host.getParameters();
    // The count must match before indexing, or the loop below would read past one of the two
    // lists.
    ASSERT_EQ ((size_t) parameters.size(), expectedLayout.size());

    for (size_t i = 0; i < expectedLayout.size(); ++i)
    {
        const auto& row = expectedLayout[i];
        SCOPED_TRACE (row.id);
        // Every parameter must be a RangedAudioParameter; ASSERT stops this row before a null
        // pointer is used.
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameters[(int) i]);
        ASSERT_NE (ranged, nullptr);

        EXPECT_EQ (ranged->getParameterID(), row.id);
        // The 100-character limit is longer than any name, so the full name is compared.
        EXPECT_EQ (ranged->getName (100), row.name);
        EXPECT_EQ (ranged->getVersionHint(), 1);
        EXPECT_EQ (ranged->getLabel(), row.label);
        EXPECT_TRUE (ranged->isAutomatable());
        EXPECT_FALSE (ranged->isMetaParameter());
        EXPECT_FALSE (ranged->isOrientationInverted());
        EXPECT_EQ (ranged->getCategory(), juce::AudioProcessorParameter::genericParameter);
        // The current value straight after construction must be the default, within tolerance
        // because it passes through the normalised form.
        EXPECT_NEAR (Parameters::getParameterPlainValue (host.apvts, row.id), row.defaultValue, tolerance (row.defaultValue));
        // The stored normalised default converted back to a plain value must also land on the
        // table's default.
        EXPECT_NEAR (ranged->convertFrom0to1 (ranged->getDefaultValue()), row.defaultValue, tolerance (row.defaultValue));
        // Exactly as written: the factory presets take their initial values from here.
        EXPECT_EQ (Parameters::getDefaultPlainValue (row.id), row.defaultValue);

        switch (row.kind)
        {
            case Kind::floating:
                EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (ranged), nullptr);
                break;
            case Kind::integer:
                EXPECT_NE (dynamic_cast<juce::AudioParameterInt*> (ranged), nullptr);
                break;
            case Kind::boolean:
                EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (ranged), nullptr);
                break;
            case Kind::choice:
                // Choice labels are compared in order, since the stored value is an index into
                // them.
                if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (ranged))
                    EXPECT_EQ (choice->choices, row.choices);
                else
                    ADD_FAILURE() << "not a choice parameter";
                break;
        }

        // Only float and int parameters have a meaningful range to compare.
        if (row.kind == Kind::floating || row.kind == Kind::integer)
        {
            const auto& range = ranged->getNormalisableRange();
            EXPECT_FLOAT_EQ (range.start, row.start);
            EXPECT_FLOAT_EQ (range.end, row.end);
            EXPECT_FLOAT_EQ (range.interval, row.interval);
            EXPECT_FLOAT_EQ (range.skew, row.skew);
            EXPECT_FALSE (range.symmetricSkew);
        }
    }

    // The sound parameters must be the layout's first entries, in the same order; the UI rows come
    // after them.
    for (size_t i = 0; i < soundParameterIds.size(); ++i)
        EXPECT_STREQ (soundParameterIds[i], expectedLayout[i].id);

    // IDs are case-sensitive: a wrongly capitalised ID is unknown and its default reads as 0.
    EXPECT_EQ (Parameters::getDefaultPlainValue ("Filter.cutoff"), 0.0f);
}

TEST (ParameterLayout, PlainWritesSnapClampAndReadBack)
{
    struct WriteCase
    {
        const char* id;
        float written;
        float expected;
    };

    // Worked snaps: ui.size steps by 5 from 85, so 97 → 95 and 98 → 100, and 150 clamps to 125.
    // osc1.wave 2.6 rounds to choice 3, and osc1.level 0.1234 snaps to 0.123. Infinities clamp to
    // the range ends, so a boolean reads 0 or 1.
    const WriteCase cases[] {
        { "filter.cutoff", 50000.0f, 20000.0f },
        { "filter.cutoff", 5.0f, 20.0f },
        { "ui.size", 97.0f, 95.0f },
        { "ui.size", 98.0f, 100.0f },
        { "ui.size", 150.0f, 125.0f },
        { "osc1.wave", 2.6f, 3.0f },
        { "osc1.wave", -1.0f, 0.0f },
        { "osc1.octave", 1.4f, 1.0f },
        { "amp.attack", 0.0f, 0.001f },
        { "osc1.level", 0.8f, 0.8f },
        { "osc1.level", 0.1234f, 0.123f },
        { "filter.cutoff", std::numeric_limits<float>::infinity(), 20000.0f },
        { "filter.cutoff", -std::numeric_limits<float>::infinity(), 20.0f },
        { "osc1.octave", -std::numeric_limits<float>::infinity(), -2.0f },
        { "osc1.wave", std::numeric_limits<float>::infinity(), 3.0f },
        { "osc1.on", -std::numeric_limits<float>::infinity(), 0.0f },
        { "lfo.sync", std::numeric_limits<float>::infinity(), 1.0f },
    };

    ParameterHost host;

    for (const auto& c : cases)
    {
        // The cases run in sequence on one host, so each write overwrites whatever the previous
        // case left.
        Parameters::setParameterPlainValue (host.apvts, c.id, c.written);
        // The slack scales with the value, so 20000 allows 0.2 and values below 1 allow 1e-5.
        EXPECT_NEAR (Parameters::getParameterPlainValue (host.apvts, c.id), c.expected, 1.0e-5f * std::max (1.0f, c.expected))
            << c.id << " written as " << c.written;
        // The audio thread's raw value agrees with the helper.
        EXPECT_NEAR (host.apvts.getRawParameterValue (c.id)->load(), c.expected, 1.0e-5f * std::max (1.0f, c.expected)) << c.id;
    }
}

TEST (ParameterLayout, EveryWriteIsOneCompleteGestureEvenWithoutChange)
{
    ParameterHost host;
    auto* cutoff = host.apvts.getParameter ("filter.cutoff");
    GestureRecorder recorder;
    cutoff->addListener (&recorder);

    // 9000 is already the default, yet the write still sends a full begin-value-end sequence.
    Parameters::setParameterPlainValue (host.apvts, "filter.cutoff", 9000.0f);
    EXPECT_EQ (recorder.events, "BVE");

    Parameters::setParameterPlainValue (host.apvts, "filter.cutoff", 1000.0f);
    // A second write appends a second complete gesture instead of merging with the first.
    EXPECT_EQ (recorder.events, "BVEBVE");

    cutoff->removeListener (&recorder);
}

TEST (ParameterLayout, UnknownIdentifiersAndNaNChangeNothing)
{
    ParameterHost host;
    auto* cutoff = host.apvts.getParameter ("filter.cutoff");
    GestureRecorder recorder;
    cutoff->addListener (&recorder);

    // Reads of unknown or wrongly capitalised IDs return 0.
    EXPECT_EQ (Parameters::getParameterPlainValue (host.apvts, "Filter.cutoff"), 0.0f);
    EXPECT_EQ (Parameters::getParameterPlainValue (host.apvts, "no.such"), 0.0f);
    Parameters::setParameterPlainValue (host.apvts, "Filter.cutoff", 100.0f);
    Parameters::setParameterPlainValue (host.apvts, "no.such", 100.0f);

    // A NaN write must be dropped before any gesture starts; the checks below see no events and
    // the default 9000 unchanged.
    Parameters::setParameterPlainValue (host.apvts, "filter.cutoff", std::numeric_limits<float>::quiet_NaN());

    EXPECT_EQ (recorder.events, "");
    EXPECT_NEAR (Parameters::getParameterPlainValue (host.apvts, "filter.cutoff"), 9000.0f, 0.01f);
    EXPECT_NEAR (host.apvts.getRawParameterValue ("filter.cutoff")->load(), 9000.0f, 0.01f);

    cutoff->removeListener (&recorder);
}
