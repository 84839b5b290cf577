/*
 * Runs GoogleTest cases against the audio processor through the shared fixture, whose helpers
 * drive blocks, set and read parameters, read the log and reach the voices. Most tests feed a
 * block of MIDI through processBlock and then check the output, the scope ring buffer
 * (scopeBuffer), or the per-voice performance atoms (bend, mod wheel, expression, aftertouch, host
 * tempo). Local test voices and a play head put values into the signal path that the real voices
 * and hosts would not produce, such as NaN or a missing tempo. Many tests call panic() first,
 * because voice state and controller values carry over from one block to the next.
 */
#include "ProcessorFixture.h"

#include <cmath>
#include <limits>
#include <thread>

namespace
{
// Averages one sample across every channel, which is how the scope's stored value is predicted in
// these tests.
float channelMean (const juce::AudioBuffer<float>& buffer, int sample)
{
    auto sum = 0.0f;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        sum += buffer.getSample (ch, sample);
    // The max guard makes a channel-less buffer give 0 / 1 = 0 instead of dividing by zero.
    return sum / (float) std::max (1, buffer.getNumChannels());
}

/** A voice that adds one value to every sample of every channel, note or no note (the synthesiser
    renders every voice): a way to put a value the real voices never make into the output. */
struct ValueInjectingVoice : juce::SynthesiserVoice
{
    float value = 0.0f;

    // It never claims a sound, so it never takes a note, yet its renderNextBlock still adds its
    // value in every block.
    bool canPlaySound (juce::SynthesiserSound*) override { return false; }
    void startNote (int, float, juce::SynthesiserSound*, int) override {}
    void stopNote (float, bool) override {}
    void pitchWheelMoved (int) override {}
    void controllerMoved (int, int) override {}
    // Adds rather than overwrites, so the value sums with whatever the other voices rendered into
    // the same range.
    void renderNextBlock (juce::AudioBuffer<float>& buffer, int startSample, int numSamples) override
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = startSample; i < startSample + numSamples; ++i)
                buffer.addSample (ch, i, value);
    }
    using juce::SynthesiserVoice::renderNextBlock;
};

/** A play head that reports a fixed tempo, or no tempo at all. */
struct FixedTempoPlayHead : juce::AudioPlayHead
{
    std::optional<double> bpm;
    // When bpm is empty the returned PositionInfo has no tempo set, which lets a test simulate a
    // host that reports none.
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        if (bpm)
            info.setBpm (*bpm);
        return info;
    }
};
} // namespace

using ProcessorTest = ProcessorFixture;

// The factory table holds 17 programs; names outside 0..16 come back empty rather than failing.
TEST_F (ProcessorTest, ProgramInterfaceFollowsTheFactoryTable)
{
    EXPECT_EQ (processor.getNumPrograms(), 17);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "Init Patch");
    EXPECT_EQ (processor.getProgramName (16), "Airwave Drone");
    EXPECT_EQ (processor.getProgramName (17), "");
    EXPECT_EQ (processor.getProgramName (-1), "");

    processor.setCurrentProgram (5);
    EXPECT_EQ (processor.getCurrentProgram(), 5);
    EXPECT_FLOAT_EQ (parameter ("filter.cutoff"), 720.0f);

    // A user preset keeps the last factory index as the current program.
    processor.presetManager.saveCurrentAsUserPreset();
    EXPECT_FALSE (processor.presetManager.getCurrentPreset().isFactoryPreset);
    EXPECT_EQ (processor.getCurrentProgram(), 5);

    // A negative index falls back to program 0, and the log shows the request followed by a panic
    // logged after it.
    processor.setCurrentProgram (-3);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_TRUE (logText().contains ("loadFactoryPreset index=-3\r\n"));
    EXPECT_TRUE (logText().fromLastOccurrenceOf ("loadFactoryPreset index=-3", false, false).contains (" | panic\r\n"));
}

TEST_F (ProcessorTest, AcceptsOnlyMonoOrStereoMainOutput)
{
    using Set = juce::AudioChannelSet;
    // Each row builds a layout with one output bus and one input bus.
    const struct { Set output; Set input; bool supported; } cases[] = {
        { Set::stereo(), Set::disabled(), true },
        { Set::mono(), Set::disabled(), true },
        { Set::stereo(), Set::create5point1(), true },
        { Set::disabled(), Set::disabled(), false },
        { Set::create5point1(), Set::disabled(), false },
        { Set::quadraphonic(), Set::stereo(), false },
    };

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.outputBuses.add (c.output);
        layout.inputBuses.add (c.input);
        EXPECT_EQ (processor.isBusesLayoutSupported (layout), c.supported) << c.output.getDescription();
    }

    // A layout with no buses at all is rejected.
    EXPECT_FALSE (processor.isBusesLayoutSupported ({}));
}

// The first three lines were written when the fixture constructed and prepared the processor, so
// they are already in the log before this test acts.
TEST_F (ProcessorTest, LogsItsLifeWithExactLines)
{
    const auto text = logText();
    EXPECT_TRUE (text.contains (" | AudioProcessor constructor begin\r\n"));
    EXPECT_TRUE (text.contains (" | AudioProcessor constructor end\r\n"));
    EXPECT_TRUE (text.contains (" | prepareToPlay sampleRate=48000 blockSize=512 outputs=2\r\n"));

    processor.prepareToPlay (44100.0, 256);
    processor.releaseResources();
    EXPECT_TRUE (logText().contains (" | prepareToPlay sampleRate=44100 blockSize=256 outputs=2\r\n"));
    EXPECT_TRUE (logText().contains (" | releaseResources\r\n"));

    // A second processor in the same process finds the log open: no second banner or header.
    {
        MoraventAudioProcessor second;
    }
    const auto after = logText();
    // Equal first and last positions mean the text occurs exactly once, so the second processor
    // wrote no new banner.
    EXPECT_EQ (after.indexOf ("Logger initialised"), after.lastIndexOf ("Logger initialised"));
    EXPECT_EQ (after.indexOf ("Velko Orbelune debug log"), after.lastIndexOf ("Velko Orbelune debug log"));
    // Different positions prove the constructor did run twice while the banner stayed single.
    EXPECT_NE (after.indexOf ("AudioProcessor constructor end"), after.lastIndexOf ("AudioProcessor constructor end"));
}

// Twenty milliseconds at 44100 Hz is 0.02 * 44100 = 882 ramp steps, and at 48000 Hz it is 960.
TEST_F (ProcessorTest, MasterGainRampLastsTwentyMilliseconds)
{
    for (const auto& [rate, steps] : { std::pair { 44100.0, 882 }, std::pair { 48000.0, 960 } })
    {
        // Preparing again at each rate makes the ramp length follow that rate.
        processor.prepareToPlay (rate, blockSize);
        auto first = processBlock (blockSize, midiOf ({ { juce::MidiMessage::noteOn (1, 60, 1.0f), 0 } }));
        ASSERT_GT (first.getMagnitude (0, blockSize), 0.01f) << "the note should sound at the set volume at once";

        // Setting volume to 0 starts the ramp; four blocks are collected so it has room to finish
        // inside the stream.
        setParameter ("master.volume", 0.0f);
        juce::AudioBuffer<float> stream (2, 4 * blockSize);
        for (int b = 0; b < 4; ++b)
        {
            auto block = processBlock();
            for (int ch = 0; ch < 2; ++ch)
                stream.copyFrom (ch, b * blockSize, block, ch, 0, blockSize);
        }

        // The linear ramp reaches 0 at its last step, and every sample from there on is exactly 0.
        int firstSilent = -1;
        // Walks back from the end while both channels are exactly 0; firstSilent ends on the
        // earliest index of that silent tail.
        for (int i = stream.getNumSamples() - 1; i >= 0 && stream.getSample (0, i) == 0.0f && stream.getSample (1, i) == 0.0f; --i)
            firstSilent = i;
        // At 44100 Hz the ramp's last step is index 881, so sample 881 is the first one that is
        // zero.
        EXPECT_EQ (firstSilent, steps - 1) << rate;

        // Restores silence and the default volume so the next rate starts from the same state.
        processor.panic();
        setParameter ("master.volume", 0.75f);
    }
}

// The scope stores one value per four samples and keeps its count across block boundaries.
TEST_F (ProcessorTest, ScopeKeepsEveryFourthSampleAcrossBlocks)
{
    // The note is queued in an empty block so that the following blocks have signal to store.
    processBlock (0, midiOf ({ { juce::MidiMessage::noteOn (1, 57, 1.0f), 0 } }));
    EXPECT_EQ (processor.scopeBuffer.writeIndex.load(), 0) << "a block of 0 samples stores nothing";

    // In a 6-sample block the fourth sample, index 3, is stored; the count then carries 2 samples
    // into the next block.
    const auto first = processBlock (6);
    ASSERT_EQ (processor.scopeBuffer.writeIndex.load(), 1);
    EXPECT_EQ (processor.scopeBuffer.samples[0].load(), channelMean (first, 3));
    EXPECT_NE (channelMean (first, 3), 0.0f);

    // The carried count reaches four at index 1, then again at index 5, so two slots fill and
    // writeIndex becomes 3.
    const auto second = processBlock (6);
    ASSERT_EQ (processor.scopeBuffer.writeIndex.load(), 3);
    EXPECT_EQ (processor.scopeBuffer.samples[1].load(), channelMean (second, 1));
    EXPECT_EQ (processor.scopeBuffer.samples[2].load(), channelMean (second, 5));

    // Fill the ring past its end: the index wraps, and the reader gets the newest 2048 oldest first.
    std::vector<float> stored;
    // Starting at 0 matches the processor, since the previous block ended on a store at index 5.
    int counter = 0;  // samples since the last store
    for (int b = 0; b < 20; ++b)
    {
        const auto block = processBlock (500);
        for (int i = 0; i < 500; ++i)
            if (++counter == 4)
            {
                counter = 0;
                stored.push_back (channelMean (block, i));
            }
    }
    ASSERT_GT (stored.size(), 2048u);
    // 20 blocks of 500 store 2500 values, so writeIndex is (3 + 2500) % 2048 = 455 after wrapping.
    EXPECT_EQ (processor.scopeBuffer.writeIndex.load(), (3 + (int) stored.size()) % 2048);

    // The copy starts at writeIndex, so its 2048 entries are the last 2048 of stored, oldest
    // first.
    const auto copy = processor.scopeBuffer.copyOldestFirst();
    for (size_t i = 0; i < 2048; ++i)
        ASSERT_EQ (copy[i], stored[stored.size() - 2048 + i]) << i;
}

// Non-finite values are stored as 0, and finite ones are clamped to [-1, 1], as the table rows
// show.
TEST_F (ProcessorTest, ScopeStoresZeroForAValueThatIsNotFinite)
{
    // Through the block: a NaN in the output (the saturation passes it on) reaches the scope as 0.
    auto* injector = new ValueInjectingVoice();
    // The synthesiser takes ownership of the added voice; the raw pointer is kept only to change
    // its value between blocks.
    processor.synthesiser.addVoice (injector);

    injector->value = 0.5f;
    processBlock (8);
    // Each 8-sample block stores at indices 3 and 7, so this NaN block fills slots 2 and 3.
    injector->value = std::numeric_limits<float>::quiet_NaN();
    const auto poisoned = processBlock (8);
    ASSERT_TRUE (std::isnan (poisoned.getSample (0, 3)));
    injector->value = 0.5f;
    processBlock (4);

    // Stores happened twice for 8, twice for 8 and once for 4 samples, giving five slots, 0 to 4.
    ASSERT_EQ (processor.scopeBuffer.writeIndex.load(), 5);
    const auto& ring = processor.scopeBuffer.samples;
    for (const size_t finite : { 0u, 1u, 4u })
        EXPECT_GT (ring[finite].load(), 0.1f) << "slot " << finite;
    for (const size_t notFinite : { 2u, 3u })
        EXPECT_EQ (ring[notFinite].load(), 0.0f) << "slot " << notFinite;

    // The store itself: what cannot come out of the saturation is still held to the rule.
    constexpr auto inf = std::numeric_limits<float>::infinity();
    // Each pair is the input to store and the value expected in its slot; 3 and -3 show clamping
    // to ±1, and -0.25 passes unchanged.
    const std::pair<float, float> rows[] { { std::numeric_limits<float>::quiet_NaN(), 0.0f }, { inf, 0.0f }, { -inf, 0.0f },
                                           { 3.0f, 1.0f }, { -3.0f, -1.0f }, { -0.25f, -0.25f } };
    ScopeBuffer scope;
    for (const auto& [in, out] : rows)
    {
        // The slot is read from writeIndex before store, because store advances the index.
        const auto index = scope.writeIndex.load();
        scope.store (in);
        EXPECT_EQ (scope.samples[(size_t) index].load(), out) << "stored " << in;
    }
}

// A mono block stores channel 0 itself, which equals the one-channel mean.
TEST_F (ProcessorTest, MonoOutputAndChannelLessBlocks)
{
    // A mono block: the voices write channel 0 and the scope stores it as is.
    const auto mono = processBlock (8, midiOf ({ { juce::MidiMessage::noteOn (1, 69, 1.0f), 0 } }), 1);
    EXPECT_GT (mono.getMagnitude (0, 0, 8), 0.0f);
    // In an 8-sample block the stores land on indices 3 and 7.
    EXPECT_EQ (processor.scopeBuffer.samples[0].load(), mono.getSample (0, 3));
    EXPECT_EQ (processor.scopeBuffer.samples[1].load(), mono.getSample (0, 7));

    // No channel: nothing is rendered, but every 4th sample still stores a 0.
    processor.scopeBuffer.samples[2].store (0.5f);
    processBlock (4, {}, 0);
    EXPECT_EQ (processor.scopeBuffer.writeIndex.load(), 3);
    EXPECT_EQ (processor.scopeBuffer.samples[2].load(), 0.0f);
}

// Notes are still started when the block has no samples, so the MIDI in it is not lost.
TEST_F (ProcessorTest, ZeroSampleBlockStillDispatchesNotes)
{
    processBlock (0, midiOf ({ { juce::MidiMessage::noteOn (1, 60, 1.0f), 0 } }));
    EXPECT_EQ (activeVoiceCount(), 1);
}

// Each case's performance values must reach every voice, whichever MIDI channel the event came on.
TEST_F (ProcessorTest, PerformanceScanReachesEveryVoice)
{
    struct Case
    {
        const char* what;
        std::vector<juce::MidiMessage> events;
        float bend, modWheel, expression, aftertouch;
    };

    // A full wheel of 16383 gives (16383 - 8192) / 8192 * 2 = 1.999755859375 semitones, and 0
    // gives -2; expression rests at 1 when untouched.
    const Case cases[] = {
        { "wheel at top", { juce::MidiMessage::pitchWheel (1, 16383) }, 1.999755859375f, 0, 1, 0 },
        { "wheel at bottom", { juce::MidiMessage::pitchWheel (3, 0) }, -2.0f, 0, 1, 0 },
        { "mod wheel", { juce::MidiMessage::controllerEvent (2, 1, 127) }, 0, 1, 1, 0 },
        { "later of 7 and 11 wins", { juce::MidiMessage::controllerEvent (1, 7, 0), juce::MidiMessage::controllerEvent (1, 11, 64) }, 0, 0, 64.0f / 127.0f, 0 },
        { "other controllers ignored", { juce::MidiMessage::controllerEvent (1, 74, 0) }, 0, 0, 1, 0 },
        { "poly then channel pressure", { juce::MidiMessage::aftertouchChange (1, 60, 127), juce::MidiMessage::channelPressureChange (1, 0) }, 0, 0, 1, 0 },
        { "channel pressure", { juce::MidiMessage::channelPressureChange (16, 127) }, 0, 0, 1, 1 },
        { "poly pressure alone", { juce::MidiMessage::aftertouchChange (4, 60, 127) }, 0, 0, 1, 1 },
    };

    for (const auto& c : cases)
    {
        processor.panic();
        juce::MidiBuffer midi;
        // Giving each event its own increasing sample position keeps them in order, which the
        // "later wins" cases depend on.
        int position = 0;
        for (const auto& e : c.events)
            midi.addEvent (e, position++);
        processBlock (64, midi);

        for (int v = 0; v < processor.synthesiser.getNumVoices(); ++v)
        {
            EXPECT_FLOAT_EQ (voice (v).pitchBendSemitones.load(), c.bend) << c.what;
            EXPECT_FLOAT_EQ (voice (v).modWheelAmount.load(), c.modWheel) << c.what;
            EXPECT_FLOAT_EQ (voice (v).expressionAmount.load(), c.expression) << c.what;
            EXPECT_FLOAT_EQ (voice (v).aftertouchAmount.load(), c.aftertouch) << c.what;
        }
    }

    // Events cut short of their data bytes are not read past their end.
    processor.panic();
    juce::MidiBuffer shortEvents;
    const juce::uint8 shortWheel[] = { 0xe0, 0x7f };
    const juce::uint8 shortController[] = { 0xb0, 0x01 };
    shortEvents.addEvent (shortWheel, 2, 0);
    shortEvents.addEvent (shortController, 2, 1);
    processBlock (64, shortEvents);
    // Only voice 0 is checked; the truncated events must leave the values that panic set.
    EXPECT_FLOAT_EQ (voice (0).pitchBendSemitones.load(), 0.0f);
    EXPECT_FLOAT_EQ (voice (0).modWheelAmount.load(), 0.0f);
}

// A reported tempo is clamped to the range 30 to 300; a missing or non-finite tempo gives 120.
TEST_F (ProcessorTest, HostTempoIsClampedAndDefaultsTo120)
{
    FixedTempoPlayHead playHead;
    processor.setPlayHead (&playHead);

    constexpr auto nan = std::numeric_limits<double>::quiet_NaN();
    constexpr auto infinity = std::numeric_limits<double>::infinity();

    // Each pair holds the tempo the play head reports and the hostBpm the voices are expected to
    // see; in the failure message, -1 marks the case with no tempo.
    for (const auto& [reported, expected] : { std::pair<std::optional<double>, double> { 20.0, 30.0 },
                                             { 400.0, 300.0 }, { 90.0, 90.0 }, { std::nullopt, 120.0 },
                                             { nan, 120.0 }, { infinity, 120.0 }, { -infinity, 120.0 } })
    {
        playHead.bpm = reported;
        processBlock (16);
        EXPECT_DOUBLE_EQ (voice (3).hostBpm.load(), expected) << (reported ? *reported : -1.0);
    }

    // With no play head at all, the 200 still stored in the play head object is never read, and
    // the default applies.
    processor.setPlayHead (nullptr);
    playHead.bpm = 200.0;
    processBlock (16);
    EXPECT_DOUBLE_EQ (voice (3).hostBpm.load(), 120.0);
}

// Tempo-synced LFO modulation is turned on so that a bad tempo would reach the signal if it were
// not replaced.
TEST_F (ProcessorTest, ANonFiniteTempoNeverReachesTheAudio)
{
    FixedTempoPlayHead playHead;
    processor.setPlayHead (&playHead);
    setParameter ("lfo.sync", 1.0f);
    setParameter ("lfo.amount", 1.0f);
    setParameter ("lfo.destination", 1.0f);

    const auto allFinite = [] (const juce::AudioBuffer<float>& b)
    {
        for (int ch = 0; ch < b.getNumChannels(); ++ch)
            for (int i = 0; i < b.getNumSamples(); ++i)
                if (! std::isfinite (b.getSample (ch, i)))
                    return false;
        return true;
    };

    playHead.bpm = std::numeric_limits<double>::quiet_NaN();
    const auto first = processBlock (blockSize, midiOf ({ { juce::MidiMessage::noteOn (1, 57, 1.0f), 0 } }));
    EXPECT_TRUE (allFinite (first));
    EXPECT_GT (first.getMagnitude (0, blockSize), 0.01f);

    playHead.bpm = 120.0;
    for (int b = 0; b < 4; ++b)
        EXPECT_TRUE (allFinite (processBlock())) << "block " << b;

    // The scope must also hold only finite values after the NaN tempo block.
    for (const auto& value : processor.scopeBuffer.copyOldestFirst())
        ASSERT_TRUE (std::isfinite (value));

    processor.setPlayHead (nullptr);
}

// The output equals tanh(input * volume * 1.4) * 0.85; for input 0.3 at volume 0.75 that is
// tanh(0.315) * 0.85, about 0.259.
TEST_F (ProcessorTest, GainAndSaturationFollowTheirFormulaFromTheSetVolume)
{
    // A voice that adds a known constant, so the output is the curve itself.
    struct ConstantVoice : juce::SynthesiserVoice
    {
        explicit ConstantVoice (float v) : value (v) {}
        bool canPlaySound (juce::SynthesiserSound*) override { return true; }
        void startNote (int, float, juce::SynthesiserSound*, int) override {}
        // Releasing the note here lets the synthesiser free this voice when a note stops.
        void stopNote (float, bool) override { clearCurrentNote(); }
        void pitchWheelMoved (int) override {}
        void controllerMoved (int, int) override {}
        using juce::SynthesiserVoice::renderNextBlock;
        void renderNextBlock (juce::AudioBuffer<float>& out, int start, int num) override
        {
            for (int ch = 0; ch < out.getNumChannels(); ++ch)
                for (int i = start; i < start + num; ++i)
                    out.addSample (ch, i, value);
        }
        float value;
    };

    for (const auto& [input, volume] : { std::pair { 0.3f, 0.75f }, { 1.0f, 1.0f }, { -2.5f, 0.5f }, { 0.01f, 0.2f } })
    {
        // Clearing the voices first leaves the constant voice as the only source, so the output is
        // the curve alone.
        processor.synthesiser.clearVoices();
        processor.synthesiser.addVoice (new ConstantVoice (input));
        setParameter ("master.volume", volume);
        // prepareToPlay after setting the volume makes the gain start at the new value.
        processor.prepareToPlay (sampleRate, blockSize);

        const auto out = processBlock (64, midiOf ({ { juce::MidiMessage::noteOn (1, 60, 1.0f), 0 } }));
        // The expected value uses the volume the parameter reports back, not the literal from the
        // pair.
        const auto expected = std::tanh (input * parameter ("master.volume") * 1.4f) * 0.85f;

        // The first sample already has the set volume: a new activation starts without a ramp from 0.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 64; ++i)
                ASSERT_FLOAT_EQ (out.getSample (ch, i), expected) << input << " at volume " << volume << ", sample " << i;
    }
}

// Three notes are held with full bend, full mod wheel and sustain down; panic must stop them and
// reset every voice's values.
TEST_F (ProcessorTest, PanicSilencesAtOnceAndNextNoteStartsUnbent)
{
    // The controllers sit at position 0 and the notes at 1, so the notes start under full bend
    // with the pedal already down.
    processBlock (blockSize, midiOf ({ { juce::MidiMessage::pitchWheel (1, 16383), 0 },
                                       { juce::MidiMessage::controllerEvent (1, 1, 127), 0 },
                                       { juce::MidiMessage::controllerEvent (1, 64, 127), 0 },
                                       { juce::MidiMessage::noteOn (1, 60, 1.0f), 1 },
                                       { juce::MidiMessage::noteOn (2, 64, 1.0f), 1 },
                                       { juce::MidiMessage::noteOn (3, 67, 1.0f), 1 } }));
    ASSERT_EQ (activeVoiceCount(), 3);

    processor.panic();
    EXPECT_EQ (activeVoiceCount(), 0) << "no release tail";
    for (int v = 0; v < processor.synthesiser.getNumVoices(); ++v)
    {
        EXPECT_EQ (voice (v).pitchBendSemitones.load(), 0.0f);
        EXPECT_EQ (voice (v).modWheelAmount.load(), 0.0f);
        EXPECT_EQ (voice (v).expressionAmount.load(), 1.0f);
        EXPECT_EQ (voice (v).aftertouchAmount.load(), 0.0f);
    }

    // The synthesiser remembers the centre now, so a note started on channel 1 is not bent...
    processBlock (blockSize, midiOf ({ { juce::MidiMessage::noteOn (1, 69, 1.0f), 0 } }));
    int sounding = -1;
    for (int v = 0; v < processor.synthesiser.getNumVoices(); ++v)
        if (voice (v).isVoiceActive())
            sounding = v;
    ASSERT_GE (sounding, 0);
    EXPECT_EQ (voice (sounding).pitchBendSemitones.load(), 0.0f);

    // ...and the sustain pedal was released: a note-off now ends the note.
    processBlock (blockSize, midiOf ({ { juce::MidiMessage::noteOff (1, 69), 0 } }));
    // The note-off starts a release; up to 40 more blocks let that tail finish.
    for (int b = 0; b < 40 && activeVoiceCount() > 0; ++b)
        processBlock();
    EXPECT_EQ (activeVoiceCount(), 0);
}

// Channels 1 and 16 are the ends of the MIDI channel range, tested with controllers 64 and 66.
TEST_F (ProcessorTest, PanicReleasesThePedalsAndCentresTheWheelOnTheFirstAndLastChannels)
{
    struct Case { int channel; int pedal; };
    const Case cases[] = { { 1, 64 }, { 1, 66 }, { 16, 64 }, { 16, 66 } };   // sustain, sostenuto

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("channel " + juce::String (c.channel) + ", controller " + juce::String (c.pedal));
        processor.panic();

        // A held note, the pedal down on it and the wheel pushed up, then Panic.
        processBlock (blockSize, midiOf ({ { juce::MidiMessage::pitchWheel (c.channel, 16383), 0 },
                                           { juce::MidiMessage::noteOn (c.channel, 60, 1.0f), 0 },
                                           { juce::MidiMessage::controllerEvent (c.channel, c.pedal, 127), 1 } }));
        ASSERT_EQ (activeVoiceCount(), 1);
        processor.panic();
        ASSERT_EQ (activeVoiceCount(), 0);

        // A new note on that channel starts unbent, and its note-off ends it: no pedal holds it.
        processBlock (blockSize, midiOf ({ { juce::MidiMessage::noteOn (c.channel, 69, 1.0f), 0 } }));
        ASSERT_EQ (activeVoiceCount(), 1);
        for (int v = 0; v < processor.synthesiser.getNumVoices(); ++v)
            EXPECT_TRUE (! voice (v).isVoiceActive() || voice (v).pitchBendSemitones.load() == 0.0f) << "voice " << v;

        processBlock (blockSize, midiOf ({ { juce::MidiMessage::noteOff (c.channel, 69), 0 } }));
        // A longer bound than the earlier test, 400 blocks, allows for the release time this patch
        // state may have.
        for (int b = 0; b < 400 && activeVoiceCount() > 0; ++b)
            processBlock();
        EXPECT_EQ (activeVoiceCount(), 0);
    }
}

// In mono mode a block's note-on cuts voices only on its own channel, decided at the start of the
// block.
TEST_F (ProcessorTest, MonoModeCutsOnlyTheNewNotesChannelAtBlockStart)
{
    setParameter ("voice.mode", 1.0f);
    processBlock (blockSize, midiOf ({ { juce::MidiMessage::noteOn (1, 60, 1.0f), 0 },
                                       { juce::MidiMessage::noteOn (2, 64, 1.0f), 0 } }));
    ASSERT_EQ (activeVoiceCount(), 2);

    // Velocity 0 is a note-off, so the cut uses the later real note-on (channel 2).
    processBlock (0, midiOf ({ { juce::MidiMessage (0x90, 70, 0), 0 }, { juce::MidiMessage::noteOn (2, 67, 1.0f), 1 } }));
    EXPECT_EQ (activeVoiceCount(), 2);
    int onChannelOne = 0;
    for (int v = 0; v < processor.synthesiser.getNumVoices(); ++v)
        onChannelOne += voice (v).isVoiceActive() && voice (v).isPlayingChannel (1) ? 1 : 0;
    EXPECT_EQ (onChannelOne, 1);

    // Two note-ons in one block both sound; a block of note-offs cuts nothing.
    processBlock (0, midiOf ({ { juce::MidiMessage::noteOn (3, 40, 1.0f), 0 }, { juce::MidiMessage::noteOn (3, 41, 1.0f), 5 } }));
    EXPECT_EQ (activeVoiceCount(), 4);
    processBlock (0, midiOf ({ { juce::MidiMessage::noteOff (3, 99), 0 } }));
    EXPECT_EQ (activeVoiceCount(), 4);
}

// Eight loud notes with noise and the second oscillator drive the saturation hard; tanh never
// reaches 1, so the peak stays under 0.85.
TEST_F (ProcessorTest, SaturationNeverReachesItsCeiling)
{
    setParameter ("master.volume", 1.0f);
    setParameter ("noise.level", 1.0f);
    setParameter ("osc2.on", 1.0f);
    setParameter ("osc2.level", 1.0f);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::MidiBuffer chord;
    for (int n = 0; n < 8; ++n)
        chord.addEvent (juce::MidiMessage::noteOn (1, 36 + n, 1.0f), 0);

    auto peak = 0.0f;
    for (int b = 0; b < 40; ++b)
    {
        const auto block = processBlock (blockSize, b == 0 ? chord : juce::MidiBuffer {});
        peak = std::max (peak, block.getMagnitude (0, blockSize));
    }
    EXPECT_GT (peak, 0.6f);
    // The output is tanh scaled by 0.85, so this bound holds however loud the input gets.
    EXPECT_LT (peak, 0.85f);
}

// panic() is called from this thread while a second thread keeps rendering, and neither may leave
// the processor stuck.
TEST_F (ProcessorTest, PanicFromTheMessageThreadWhileTheAudioThreadPlays)
{
    std::atomic<bool> done { false };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 128);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);
        midi.addEvent (juce::MidiMessage::pitchWheel (1, 12000), 10);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 90), 20);
        // The same MIDI buffer is sent on every pass, so each block starts the note again and sets
        // the bend and wheel again.
        while (! done)
            processor.processBlock (buffer, midi);
    });

    for (int i = 0; i < 200; ++i)
        processor.panic();

    done = true;
    audio.join();

    // Whatever the audio thread's last block left (a note, its bend and wheel), one more panic clears.
    processor.panic();
    EXPECT_EQ (activeVoiceCount(), 0);
    for (int v = 0; v < processor.synthesiser.getNumVoices(); ++v)
    {
        EXPECT_EQ (voice (v).pitchBendSemitones.load(), 0.0f);
        EXPECT_EQ (voice (v).modWheelAmount.load(), 0.0f);
        EXPECT_EQ (voice (v).expressionAmount.load(), 1.0f);
        EXPECT_EQ (voice (v).aftertouchAmount.load(), 0.0f);
    }
}
