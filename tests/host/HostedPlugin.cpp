/*
 * Provides the test fixture and measuring helpers for the VST3 build loaded through JUCE's
 * hosting. SetUp finds the bundle's single plug-in description and keeps a prepared instance.
 * render drives any instance block by block, with MIDI placed at absolute sample positions, and
 * the free functions measure pitch, tone amplitude, RMS, peak and silence in the rendered buffer.
 * Parameters are reached by the hashed identifier a host sees, so findParameter, setParameter and
 * parameterText all go through vst3ParameterId. createPreparedInstance needs description, which
 * SetUp fills first.
 */
#include "HostedPlugin.h"

#include <algorithm>
#include <cmath>

namespace hosttest
{
TimedMidi noteOn (int sample, int note, int velocity, int channel)
{
    // The uint8 cast picks MidiMessage's integer-velocity overload, so velocity is taken as 0–127
    // rather than as a 0–1 float.
    return { sample, juce::MidiMessage::noteOn (channel, note, (juce::uint8) velocity) };
}

TimedMidi noteOff (int sample, int note, int channel)
{
    return { sample, juce::MidiMessage::noteOff (channel, note) };
}

TimedMidi controller (int sample, int number, int value, int channel)
{
    return { sample, juce::MidiMessage::controllerEvent (channel, number, value) };
}

TimedMidi pitchWheel (int sample, int position, int channel)
{
    return { sample, juce::MidiMessage::pitchWheel (channel, position) };
}

juce::String vst3ParameterId (const juce::String& parameterId)
{
    // Unsigned arithmetic wraps, which gives the modulo 2^32; for "ab" the hash is 31 × 97 + 98 =
    // 3105, and masking leaves it "3105".
    juce::uint32 hash = 0;
    for (auto character : parameterId)
        hash = 31u * hash + (juce::uint32) character;

    return juce::String (hash & 0x7fffffffu);
}

double noteFrequency (int note)
{
    // Equal temperament around A4: note 69 gives 440 Hz, note 81 gives 880 Hz, and note 60 gives
    // about 261.63 Hz.
    return 440.0 * std::pow (2.0, (note - 69) / 12.0);
}

static std::vector<double> upwardZeroCrossings (const juce::AudioBuffer<float>& audio, int start, int length)
{
    const auto* x = audio.getReadPointer (0, start);
    // The hysteresis level is 10 % of the peak in the window, so a signal peaking at 0.5 must
    // first fall below −0.05 before its next upward crossing counts.
    const auto threshold = 0.1f * audio.getMagnitude (0, start, length);

    std::vector<double> crossings;
    auto armed = false;

    for (int i = 1; i < length; ++i)
    {
        // Arming on a clearly negative sample keeps small ripples around zero from adding extra
        // crossings within one cycle.
        if (x[i - 1] < -threshold)
            armed = true;

        if (armed && x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            // Linear interpolation between the two samples: −0.2 then 0.6 at i = 11 places the
            // crossing at 10 + 0.2 / 0.8 = 10.25.
            crossings.push_back ((i - 1) + (double) x[i - 1] / ((double) x[i - 1] - (double) x[i]));
            armed = false;
        }
    }

    return crossings;
}

double measureFrequency (const juce::AudioBuffer<float>& audio, int start, int length)
{
    const auto crossings = upwardZeroCrossings (audio, start, length);
    if (crossings.size() < 2)
        return 0.0;

    // Averages over every whole cycle between the first and last crossing: crossings at 10, 110
    // and 210 give 2 × 48000 / 200 = 480 Hz; fewer than two crossings report 0.
    return (double) (crossings.size() - 1) * sampleRate / (crossings.back() - crossings.front());
}

std::vector<double> cycleFrequencies (const juce::AudioBuffer<float>& audio, int start, int length)
{
    const auto crossings = upwardZeroCrossings (audio, start, length);

    std::vector<double> frequencies;
    // One frequency per adjacent pair, so the result has one entry fewer than the crossings and is
    // empty with fewer than two.
    for (size_t i = 1; i < crossings.size(); ++i)
        frequencies.push_back (sampleRate / (crossings[i] - crossings[i - 1]));

    return frequencies;
}

double toneLevel (const juce::AudioBuffer<float>& audio, int start, int length, double frequency)
{
    const auto* x = audio.getReadPointer (0, start);
    const auto phaseStep = juce::MathConstants<double>::twoPi * frequency / sampleRate;

    double real = 0.0, imaginary = 0.0, windowSum = 0.0;

    for (int i = 0; i < length; ++i)
    {
        // Hann window, which cuts leakage from other components into this bin.
        const auto window = 0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * i / (length - 1));
        real += window * x[i] * std::cos (phaseStep * i);
        imaginary -= window * x[i] * std::sin (phaseStep * i);
        windowSum += window;
    }

    // Dividing by the window's sum undoes its gain, and the factor 2 restores the half of a real
    // sine's energy that sits at the negative frequency, so a sine of amplitude A at this
    // frequency reads about A.
    return 2.0 * std::hypot (real, imaginary) / windowSum;
}

double rmsLevel (const juce::AudioBuffer<float>& audio, int start, int length)
{
    // Only channel 0, whereas peakLevel and isSilent look at every channel.
    return audio.getRMSLevel (0, start, length);
}

float peakLevel (const juce::AudioBuffer<float>& audio, int start, int length)
{
    return audio.getMagnitude (start, length);
}

bool isSilent (const juce::AudioBuffer<float>& audio, int start, int length)
{
    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
    {
        const auto* x = audio.getReadPointer (channel, start);
        // Any sample not exactly zero, however tiny, makes the range count as not silent.
        if (std::any_of (x, x + length, [] (float sample) { return ! juce::exactlyEqual (sample, 0.0f); }))
            return false;
    }

    return true;
}
} // namespace hosttest

using namespace hosttest;

void HostedPluginTest::SetUp()
{
    const juce::File bundle (ORBELUNE_VST3_BUNDLE);
    // A fatal assertion here ends SetUp and gtest skips the test body; TearDown still runs, which
    // is why it checks plugin for null.
    ASSERT_TRUE (bundle.isDirectory()) << "no plug-in bundle at " << bundle.getFullPathName();

    // A host is given the bundle folder, not the library inside it.
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, bundle.getFullPathName());
    ASSERT_EQ (types.size(), 1) << "the bundle should offer exactly one plug-in";
    description = *types[0];

    plugin = createPreparedInstance();
    ASSERT_NE (plugin, nullptr);
}

void HostedPluginTest::TearDown()
{
    if (plugin != nullptr)
        plugin->releaseResources();

    plugin.reset();
}

std::unique_ptr<juce::AudioPluginInstance> HostedPluginTest::createPreparedInstance()
{
    juce::String error;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
    // returning void.
    auto instance = format.createInstanceFromDescription (description, sampleRate, blockSize, error);
    EXPECT_NE (instance, nullptr) << error;

    if (instance != nullptr)
    {
        // The rate and block size are set before prepareToPlay, so the instance reports the same
        // details it was prepared with.
        instance->setRateAndBufferSizeDetails (sampleRate, blockSize);
        instance->prepareToPlay (sampleRate, blockSize);
    }

    return instance;
}

juce::AudioProcessorParameter* HostedPluginTest::findParameter (juce::AudioPluginInstance& instance, const juce::String& parameterId)
{
    const auto hostId = vst3ParameterId (parameterId);

    // Parameters that are not HostedAudioProcessorParameter carry no identifier and are skipped;
    // the first match wins, and null means none matched.
    for (auto* candidate : instance.getParameters())
        if (auto* withId = dynamic_cast<juce::HostedAudioProcessorParameter*> (candidate))
            if (withId->getParameterID() == hostId)
                return candidate;

    return nullptr;
}

void HostedPluginTest::setParameter (juce::AudioPluginInstance& instance, const juce::String& parameterId, float normalisedValue)
{
    auto* target = findParameter (instance, parameterId);
    if (target == nullptr)
    {
        ADD_FAILURE() << "the host sees no parameter " << parameterId;
        return;
    }

    // The begin/end gesture brackets the change the way host automation sends it.
    target->beginChangeGesture();
    target->setValueNotifyingHost (normalisedValue);
    target->endChangeGesture();
}

juce::String HostedPluginTest::parameterText (juce::AudioPluginInstance& instance, const juce::String& parameterId)
{
    if (auto* target = findParameter (instance, parameterId))
        return target->getCurrentValueAsText();

    ADD_FAILURE() << "the host sees no parameter " << parameterId;
    return {};
}

juce::AudioBuffer<float> HostedPluginTest::render (juce::AudioPluginInstance& instance, int numBlocks,
                                                   const std::vector<TimedMidi>& events)
{
    // processBlock uses one buffer for input and output, so it needs as many channels as the
    // larger side.
    const auto numChannels = juce::jmax (instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels());
    juce::AudioBuffer<float> output (numChannels, numBlocks * blockSize);
    juce::AudioBuffer<float> block (numChannels, blockSize);
    juce::MidiBuffer midi;

    for (int index = 0; index < numBlocks; ++index)
    {
        // A host's buffer holds whatever it held before: the plug-in must write every sample.
        for (int channel = 0; channel < numChannels; ++channel)
            juce::FloatVectorOperations::fill (block.getWritePointer (channel), 0.25f, blockSize);

        midi.clear();
        // Each event goes to block sample / blockSize at offset sample % blockSize: sample 1000
        // lands in block 1 at 488. Events at or past numBlocks × blockSize are never sent.
        for (const auto& event : events)
            if (event.sample / blockSize == index)
                midi.addEvent (event.message, event.sample % blockSize);

        instance.processBlock (block, midi);

        for (int channel = 0; channel < numChannels; ++channel)
            output.copyFrom (channel, index * blockSize, block, channel, 0, blockSize);
    }

    return output;
}
