#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <gtest/gtest.h>

#include <vector>

namespace hosttest
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

/** A MIDI message at a sample position counted from the start of a render call. */
struct TimedMidi
{
    int sample = 0;
    juce::MidiMessage message;
};

TimedMidi noteOn (int sample, int note, int velocity = 100, int channel = 1);
TimedMidi noteOff (int sample, int note, int channel = 1);
TimedMidi controller (int sample, int number, int value, int channel = 1);
TimedMidi pitchWheel (int sample, int position, int channel = 1);

/** The identifier under which a host sees one of our parameters: the string identifier's hash
    (h = 31 h + c over its characters, modulo 2^32) with the top bit cleared. */
juce::String vst3ParameterId (const juce::String& parameterId);

double noteFrequency (int note);

// Measures on channel 0 of [start, start + length).
/** Mean frequency from the upward zero crossings (with hysteresis, so ringing is not counted). */
double measureFrequency (const juce::AudioBuffer<float>& audio, int start, int length);
/** The frequency of every single cycle, from one upward zero crossing to the next. */
std::vector<double> cycleFrequencies (const juce::AudioBuffer<float>& audio, int start, int length);
/** Amplitude of the component at one frequency (Hann-windowed DFT bin). */
double toneLevel (const juce::AudioBuffer<float>& audio, int start, int length, double frequency);
double rmsLevel (const juce::AudioBuffer<float>& audio, int start, int length);
/** Largest magnitude on any channel. */
float peakLevel (const juce::AudioBuffer<float>& audio, int start, int length);
bool isSilent (const juce::AudioBuffer<float>& audio, int start, int length);
} // namespace hosttest

/** Loads the built bundle through JUCE's VST3 hosting, as a DAW does, once per test. SetUp fails the
    test (not the suite) when the bundle is missing or does not load. */
class HostedPluginTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /** Another instance of the same plug-in, prepared like the fixture's. */
    std::unique_ptr<juce::AudioPluginInstance> createPreparedInstance();

    static juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& parameterId);
    juce::AudioProcessorParameter* parameter (const juce::String& parameterId) { return findParameter (*plugin, parameterId); }

    /** Moves a parameter as a host's automation does; the processor takes it at the next block. */
    static void setParameter (juce::AudioPluginInstance& instance, const juce::String& parameterId, float normalisedValue);
    void setParameter (const juce::String& parameterId, float normalisedValue) { setParameter (*plugin, parameterId, normalisedValue); }

    /** The value as the host displays it. */
    static juce::String parameterText (juce::AudioPluginInstance& instance, const juce::String& parameterId);
    juce::String parameterText (const juce::String& parameterId) { return parameterText (*plugin, parameterId); }

    /** Processes numBlocks blocks of blockSize samples, placing the events in the blocks they fall in. */
    static juce::AudioBuffer<float> render (juce::AudioPluginInstance& instance, int numBlocks,
                                            const std::vector<hosttest::TimedMidi>& events = {});
    juce::AudioBuffer<float> render (int numBlocks, const std::vector<hosttest::TimedMidi>& events = {})
    {
        return render (*plugin, numBlocks, events);
    }

    juce::VST3PluginFormat format;
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
};
