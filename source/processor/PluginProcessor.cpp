/*
 * Drives an eight-voice juce::Synthesiser from host MIDI, then passes its output through a
 * smoothed master gain and tanh saturation and feeds a mono mix to the scope buffer. On each
 * block, processBlock reads the host tempo and scans the MIDI into atomic performance values
 * (aftertouch, mod wheel, expression, pitch bend). In mono mode it cuts held notes, then copies
 * those values into every voice before rendering. Program changes go through loadFactoryPreset,
 * which calls panic before the preset manager applies any values. Saving and restoring state is
 * handed to savedState, and recordEditorLaunch updates the first-launch record in the parameter
 * tree under stateLock.
 */
#include "PluginProcessor.h"

#include "DebugLog.h"
#include "SynthVoice.h"

#include <algorithm>
#include <cmath>

namespace
{
// This is the most notes that can sound at once. Note stealing is enabled, so a ninth note takes
// over an existing voice.
constexpr int numVoices = 8;
// This is the midpoint of the 14-bit pitch-wheel range. It is the value panic sends, and it is
// also the divisor that maps the wheel to ±2 semitones.
constexpr int pitchWheelCentre = 8192;

/** The report goes to the log's file, which must be known before a crash can happen. */
CrashHandler::ReportWriter openLogForCrashReports()
{
    // The handler member is built before every other member, so the log has to exist before the
    // writer is handed to it.
    DebugLog::initialise();
    return DebugLog::writeCrashReport;
}

/** What the crash handler has to say goes to the log; it says it while a processor is made. */
void writeCrashHandlerLine (const char* line)
{
    DebugLog::write (line);
}

// A voice that is not a SynthVoice fails the dynamic_cast and is skipped without notice.
template <typename Action>
void forEachSynthVoice (juce::Synthesiser& synth, Action&& action)
{
    for (int i = 0; i < synth.getNumVoices(); ++i)
        if (auto* voice = dynamic_cast<SynthVoice*> (synth.getVoice (i)))
            action (*voice);
}
} // namespace

// Members are built in declaration order, not in the order of this list, which is why
// crashHandlerInstance is placed first in the header. presetManager binds to apvts, so apvts must
// be built before it.
MoraventAudioProcessor::MoraventAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      crashHandlerInstance (openLogForCrashReports(), writeCrashHandlerLine),
      apvts (*this, nullptr, parameterStateType, Parameters::createParameterLayout()),
      presetManager (apvts)
{
    DebugLog::write ("AudioProcessor constructor begin");

    // The preset manager is called directly here, not through the processor's loadFactoryPreset,
    // so no panic runs before any voice exists.
    presetManager.loadFactoryPreset (0);

    synthesiser.addSound (new SynthSound());
    for (int i = 0; i < numVoices; ++i)
        synthesiser.addVoice (new SynthVoice (apvts));
    synthesiser.setNoteStealingEnabled (true);

    // Raw parameter pointers are cached once so that the audio thread can read them without a
    // lookup. They are only valid after apvts has been built.
    voiceModeValue = apvts.getRawParameterValue (ID::voiceMode);
    masterVolumeValue = apvts.getRawParameterValue (ID::masterVolume);

    DebugLog::write ("AudioProcessor constructor end");
}

MoraventAudioProcessor::~MoraventAudioProcessor() = default;

const juce::String MoraventAudioProcessor::getName() const { return "Velko Orbelune"; }
double MoraventAudioProcessor::getTailLengthSeconds() const { return 8.0; }
bool MoraventAudioProcessor::acceptsMidi() const { return true; }
bool MoraventAudioProcessor::producesMidi() const { return false; }
bool MoraventAudioProcessor::isMidiEffect() const { return false; }
bool MoraventAudioProcessor::hasEditor() const { return true; }
// createEditor is defined with the editor (source/editor/PluginEditor.cpp).

void MoraventAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    DebugLog::write ("prepareToPlay sampleRate=" + juce::String (sampleRate)
                     + " blockSize=" + juce::String (samplesPerBlock)
                     + " outputs=" + juce::String (getTotalNumOutputChannels()));

    synthesiser.setCurrentPlaybackSampleRate (sampleRate);
    forEachSynthVoice (synthesiser, [&] (SynthVoice& voice) { voice.prepare (sampleRate, samplesPerBlock); });

    // The 20 ms linear ramp smooths volume changes. Setting the current value as well as the
    // target means playback starts at the current volume instead of ramping up from zero.
    masterGain.reset (sampleRate, 0.02);
    masterGain.setCurrentAndTargetValue (masterVolumeValue->load());
}

void MoraventAudioProcessor::releaseResources()
{
    DebugLog::write ("releaseResources");
}

bool MoraventAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto mainOutput = layouts.getMainOutputChannelSet();
    // Only mono or stereo is accepted. processBlock loops over whatever number of channels the
    // buffer has.
    return mainOutput == juce::AudioChannelSet::stereo() || mainOutput == juce::AudioChannelSet::mono();
}

//==============================================================================
int MoraventAudioProcessor::getNumPrograms()
{
    return (int) PresetManager::factoryPresets().size();
}

int MoraventAudioProcessor::getCurrentProgram()
{
    return presetManager.getCurrentPreset().currentFactoryIndex;
}

void MoraventAudioProcessor::setCurrentProgram (int index)
{
    loadFactoryPreset (index);
}

const juce::String MoraventAudioProcessor::getProgramName (int index)
{
    const auto& presets = PresetManager::factoryPresets();
    // Casting through unsigned turns a negative index into a huge one, so it fails the bounds
    // test. For example, -1 becomes 4294967295 and gives an empty name.
    if ((size_t) (unsigned int) index < presets.size())
        return presets[(size_t) index].name;

    return {};
}

void MoraventAudioProcessor::changeProgramName (int, const juce::String&) {}

void MoraventAudioProcessor::loadFactoryPreset (int index)
{
    DebugLog::write ("loadFactoryPreset index=" + juce::String (index));
    // Silencing comes first, so no held note carries on while the new preset's values are being
    // applied.
    panic();
    presetManager.loadFactoryPreset (index);
}

void MoraventAudioProcessor::panic()
{
    DebugLog::write ("panic");

    // Channel 0 addresses every channel, and a false tail-off flag stops voices at once instead of
    // letting them release.
    synthesiser.allNotesOff (0, false);

    for (int channel = 1; channel <= 16; ++channel)
    {
        // Panic lets every pedal up on every channel. With JUCE 8.0.6 these two calls change nothing
        // that can be seen: allNotesOff above has already stopped every voice (so none plays this
        // channel) and cleared every channel's sustain, and a voice starting a note always starts
        // with sostenuto up. They stay so that Panic keeps releasing the pedals itself rather than
        // relying on how the synthesiser happens to keep them.
        synthesiser.handleSustainPedal (channel, false);
        synthesiser.handleSostenutoPedal (channel, false);
        synthesiser.allNotesOff (channel, false);
    }

    // handlePitchWheel alone leaves the synthesiser's remembered wheel position untouched, and a
    // note started afterwards would take the old bend; only its MIDI dispatch updates that record.
    // Before the first prepareToPlay nothing has been dispatched, so every record is still centred.
    if (synthesiser.getSampleRate() > 0.0)
    {
        // One centre-wheel event per channel, all at sample 0. These events go through the MIDI
        // dispatch so that the remembered wheel positions reset.
        juce::MidiBuffer centreWheels;
        for (int channel = 1; channel <= 16; ++channel)
            centreWheels.addEvent (juce::MidiMessage::pitchWheel (channel, pitchWheelCentre), 0);

        juce::AudioBuffer<float> noAudio;
        synthesiser.renderNextBlock (noAudio, centreWheels, 0, 0);  // dispatches the events, renders nothing
    }

    // Expression resets to full (1.0) while the other values reset to zero. Pushing them
    // immediately means the voices do not wait for the next block to see the reset.
    pitchBendSemitones.store (0.0f);
    modWheelAmount.store (0.0f);
    expressionAmount.store (1.0f);
    aftertouchAmount.store (0.0f);
    pushPerformanceStateToVoices();
}

//==============================================================================
void MoraventAudioProcessor::pushPerformanceStateToVoices()
{
    // Values are clamped again here because panic also calls this method. The ranges are ±2
    // semitones of bend, 0–1 for the amounts and 30–300 BPM.
    const auto bend = juce::jlimit (-2.0f, 2.0f, pitchBendSemitones.load (std::memory_order_relaxed));
    const auto modWheel = juce::jlimit (0.0f, 1.0f, modWheelAmount.load (std::memory_order_relaxed));
    const auto expression = juce::jlimit (0.0f, 1.0f, expressionAmount.load (std::memory_order_relaxed));
    const auto aftertouch = juce::jlimit (0.0f, 1.0f, aftertouchAmount.load (std::memory_order_relaxed));
    const auto bpm = juce::jlimit (30.0, 300.0, hostBpm.load (std::memory_order_relaxed));

    forEachSynthVoice (synthesiser, [&] (SynthVoice& voice)
    {
        voice.pitchBendSemitones.store (bend, std::memory_order_relaxed);
        voice.modWheelAmount.store (modWheel, std::memory_order_relaxed);
        voice.expressionAmount.store (expression, std::memory_order_relaxed);
        voice.aftertouchAmount.store (aftertouch, std::memory_order_relaxed);
        voice.hostBpm.store (bpm, std::memory_order_relaxed);
    });
}

void MoraventAudioProcessor::scanPerformanceState (const juce::MidiBuffer& midiMessages) noexcept
{
    // Each event overwrites the last, so the final value of each kind in the block wins. It is
    // pushed to the voices once and applies to the whole block.
    for (const auto metadata : midiMessages)
    {
        const auto* data = metadata.data;
        const auto size = metadata.numBytes;
        if (size < 2)
            continue;

        // Only the status nibble is tested, so a controller on any channel moves the shared values
        // for every voice.
        const auto kind = data[0] & 0xf0;
        if (kind == 0xd0)
        {
            // Channel pressure has a single data byte. For example, a value of 64 gives 64/127 ≈
            // 0.504.
            aftertouchAmount.store (std::min (1.0f, (float) data[1] / 127.0f), std::memory_order_relaxed);
            continue;
        }

        // Everything else read here carries two data bytes; a shorter event is not one of them.
        if (size < 3)
            continue;

        if (kind == 0xa0)
        {
            // Polyphonic aftertouch uses its pressure byte but ignores the note number, so it
            // drives the same shared value as channel pressure.
            aftertouchAmount.store (std::min (1.0f, (float) data[2] / 127.0f), std::memory_order_relaxed);
        }
        else if (kind == 0xb0)
        {
            const auto value = std::min (1.0f, (float) data[2] / 127.0f);
            // CC 1 drives the mod wheel. Both CC 7 and CC 11 drive expression, so whichever came
            // last in the block wins.
            if (data[1] == 1)
                modWheelAmount.store (value, std::memory_order_relaxed);
            else if (data[1] == 7 || data[1] == 11)
                expressionAmount.store (value, std::memory_order_relaxed);
        }
        else if (kind == 0xe0)
        {
            // The LSB is data[1] and the MSB is data[2]. For example, wheel 16383 gives (16383 −
            // 8192)/8192 × 2 ≈ 1.9998 semitones, and wheel 0 gives −2.
            const auto wheel = (int) data[2] * 128 + (int) data[1];
            const auto bend = (float) (wheel - pitchWheelCentre) / (float) pitchWheelCentre * 2.0f;
            pitchBendSemitones.store (juce::jlimit (-2.0f, 2.0f, bend), std::memory_order_relaxed);
        }
    }
}

// Only the first note-on in the block counts. It stops every note on its channel before rendering,
// so the new note starts alone. A note-on with velocity 0 acts as a note-off and is ignored.
void MoraventAudioProcessor::applyMonoCut (const juce::MidiBuffer& midiMessages)
{
    for (const auto metadata : midiMessages)
    {
        const auto* data = metadata.data;
        if (metadata.numBytes >= 3 && (data[0] & 0xf0) == 0x90 && data[2] != 0)
        {
            // The low nibble is the channel as 0–15, while the synthesiser counts channels from 1
            // to 16.
            synthesiser.allNotesOff ((data[0] & 0x0f) + 1, false);
            return;
        }
    }
}

void MoraventAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    juce::ScopedNoDenormals noDenormals;
    // The voices add into the buffer, so it has to start from silence.
    buffer.clear();

    // The tempo stays at 120 BPM when there is no playhead, no position or no tempo.
    auto bpm = 120.0;
    if (auto* host = getPlayHead())
        if (const auto position = host->getPosition())
            if (const auto tempo = position->getBpm(); tempo && std::isfinite (*tempo))  // NaN would pass jlimit
                bpm = juce::jlimit (30.0, 300.0, *tempo);
    hostBpm.store (bpm, std::memory_order_relaxed);

    scanPerformanceState (midiMessages);

    // A raw value above 0.5 turns on the mono cut.
    if (voiceModeValue->load (std::memory_order_relaxed) > 0.5f)
        applyMonoCut (midiMessages);

    // This runs before rendering, so the voices see this block's pedal-free performance state.
    pushPerformanceStateToVoices();

    synthesiser.renderNextBlock (buffer, midiMessages, 0, buffer.getNumSamples());

    // The target is set after rendering, and the ramp then moves across this block's samples one
    // at a time.
    masterGain.setTargetValue (masterVolumeValue->load (std::memory_order_relaxed));

    const auto numChannels = buffer.getNumChannels();
    const auto numSamples = buffer.getNumSamples();
    auto* const* channels = buffer.getArrayOfWritePointers();

    for (int i = 0; i < numSamples; ++i)
    {
        const auto gain = masterGain.getNextValue();
        for (int ch = 0; ch < numChannels; ++ch)
            channels[ch][i] = std::tanh (channels[ch][i] * gain * 1.4f) * 0.85f;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        // Only samples that countSample accepts are stored, each as the average of all channels.
        if (! scopeBuffer.countSample())
            continue;

        auto sum = 0.0f;
        for (int ch = 0; ch < numChannels; ++ch)
            sum += channels[ch][i];
        // std::max keeps the divisor at least 1, even when there are no channels.
        scopeBuffer.store (sum / (float) std::max (1, numChannels));
    }
}

//==============================================================================
void MoraventAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    DebugLog::write ("getStateInformation");
    savedState.write (destData);
}

void MoraventAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    DebugLog::write ("setStateInformation bytes=" + juce::String (sizeInBytes));
    savedState.restore (data, sizeInBytes);
}

//==============================================================================
MoraventAudioProcessor::LaunchPrompt MoraventAudioProcessor::recordEditorLaunch()
{
    // The lock is held across the whole read-modify-write, so the count and the flags change
    // together even if a state save runs on another thread.
    const juce::ScopedLock lock (stateLock);
    auto& state = apvts.state;

    const bool tourSeen = state.getProperty (tourSeenProperty, false);
    const auto count = SavedState::readLaunchCount (state.getProperty (launchCountProperty, 0));
    state.setProperty (launchCountProperty, count + 1, nullptr);

    // The count is raised even when the tour is offered. If a restored state already has the tour
    // marked as seen, the first opening offers nothing.
    if (! tourSeen && count == 0)
    {
        state.setProperty (tourSeenProperty, true, nullptr);
        return LaunchPrompt::quickTour;
    }

    // count + 1 is this opening's number. The fifth opening has a count of 4, so it asks at most
    // once, and never on an opening that shows the tour.
    if (count + 1 == donationPromptLaunch && ! (bool) state.getProperty (donateAskedProperty, false))
    {
        state.setProperty (donateAskedProperty, true, nullptr);
        return LaunchPrompt::donationPrompt;
    }

    return LaunchPrompt::none;
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // This is JUCE's factory entry point, and the caller takes ownership of the new processor.
    return new MoraventAudioProcessor();
}
