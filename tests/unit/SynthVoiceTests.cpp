/*
 * Drives a synthesizer voice through the VoiceEngine fixture and checks what it renders: pitch
 * with the wheel, the oscillator and cutoff ceilings, filter slopes, LFO shapes, sync and phase,
 * release rules, noise level, voice stealing and a change of sample rate. Each test sets
 * parameters by id, plays notes, renders seconds or samples, then measures the output with the
 * helpers in the anonymous namespace: zero-crossing frequency, peak level, a single DFT bin and
 * the onsets of a gated signal. Many checks compare two renders sample for sample, so they expect
 * an engine's output to follow only from its settings and the notes it receives.
 */
#include "EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
// The helpers assume this rate; the last test renders at 96 kHz and so indexes samples directly
// instead of going through at().
constexpr double rate = 44100.0;

// Rounds to the nearest sample: at (0.1) is 4410 and at (0.001) is 44, since 44.1 rounds down.
int at (double seconds) { return (int) std::lround (seconds * rate); }

/** Rising zero crossings, placed between samples by linear interpolation, averaged over the span. */
double measuredFrequency (const std::vector<float>& x, int begin, int end, double sampleRate = rate)
{
    // -1 marks "no crossing yet"; a real crossing time lies after begin and so is never negative
    // for begin ≥ 0.
    double first = -1.0, last = -1.0;
    int crossings = 0;

    // Starts at begin + 1 so each pair (i - 1, i) lies inside the span; end is exclusive.
    for (int i = begin + 1; i < end; ++i)
    {
        // A rising crossing is a negative sample followed by one at or above zero, so a signal
        // that only touches zero from above counts nothing.
        if (x[(size_t) i - 1] < 0.0f && x[(size_t) i] >= 0.0f)
        {
            // Fractional position where the line between the two samples meets zero: with -0.2
            // then 0.6 it is a quarter of the way, i - 1 + 0.25. The denominator is positive
            // because the first sample is negative and the second is not.
            const auto t = (i - 1) + (double) -x[(size_t) i - 1] / (double) (x[(size_t) i] - x[(size_t) i - 1]);
            first = first < 0.0 ? t : first;
            last = t;
            ++crossings;
        }
    }

    // n crossings span n - 1 periods: 11 crossings 100 samples apart give 10 * 44100 / 100 = 4410
    // Hz. Fewer than two crossings return 0 instead of dividing by zero.
    return crossings > 1 ? (crossings - 1) * sampleRate / (last - first) : 0.0;
}

// Largest absolute sample in [begin, end); an empty span reads 0, the same as silence.
float peak (const std::vector<float>& x, int begin, int end)
{
    float result = 0.0f;

    for (int i = begin; i < end; ++i)
        result = std::max (result, std::abs (x[(size_t) i]));

    return result;
}

/** Amplitude of one frequency in a stretch of signal (a single DFT bin). */
double toneAmplitude (const std::vector<float>& x, int begin, int end, double frequency)
{
    // Correlates the span with a complex exponential at the given frequency.
    double re = 0.0, im = 0.0;

    for (int i = begin; i < end; ++i)
    {
        // The angle uses the absolute sample index, so the bin's phase depends on where the span
        // starts but its magnitude does not.
        const auto angle = juce::MathConstants<double>::twoPi * frequency * i / rate;
        re += x[(size_t) i] * std::cos (angle);
        im -= x[(size_t) i] * std::sin (angle);
    }

    // The factor 2 / N turns the bin into a sine's amplitude: a full-scale sine with a whole
    // number of cycles in the span sums to N / 2 and reads 1. A fractional number of cycles leaks
    // into other bins and reads slightly low.
    return 2.0 * std::sqrt (re * re + im * im) / (end - begin);
}

/** Times (in seconds) at which a gated signal comes back on, measured on 1 ms windows. */
std::vector<double> gateOnsets (const std::vector<float>& x)
{
    // 44-sample windows; the threshold is half the loudest sample of the whole signal, so it
    // follows the render's own level.
    const int window = at (0.001);
    const auto threshold = 0.5f * peak (x, 0, (int) x.size());
    std::vector<double> onsets;
    // Starting as "on" means sound already present at sample 0 is no onset; only returns after a
    // quiet window count.
    bool wasOn = true;

    // A trailing part shorter than a window is ignored.
    for (int start = 0; start + window <= (int) x.size(); start += window)
    {
        const auto isOn = peak (x, start, start + window) > threshold;

        // An onset is timed at the start of the first loud window, so it can be up to one window
        // late.
        if (isOn && ! wasOn)
            onsets.push_back (start / rate);

        wasOn = isOn;
    }

    return onsets;
}

// Equal-tempered pitch with note 69 at 440 Hz: 81 gives 880 Hz and 67 about 392 Hz. Fractional
// notes are accepted, as the LFO restart test's 67.02 uses.
double midiHz (double note) { return 440.0 * std::pow (2.0, (note - 69.0) / 12.0); }
} // namespace

// The wheel is sent before the note, so the voice must take its bend from the wheel position held
// at note-on. Wheel 0 is the full downward bend of two semitones, hence note 69 is expected at
// midiHz (67). The first 0.1 s is skipped so the attack does not skew the crossings.
TEST (SynthVoice, NotesSoundAtTheirPitchIncludingTheWheelAtNoteOn)
{
    struct Case
    {
        int note;
        int wheel;
        double expectedHz;
    };

    for (const auto& c : { Case { 69, 8192, 440.0 }, Case { 81, 8192, 880.0 }, Case { 69, 0, midiHz (67.0) } })
    {
        VoiceEngine engine;
        makePlainSine (engine);
        engine.midi (juce::MidiMessage::pitchWheel (1, c.wheel));
        engine.noteOn (c.note);
        const auto out = engine.renderSeconds (1.0);
        EXPECT_NEAR (measuredFrequency (out, at (0.1), at (1.0)), c.expectedHz, 0.02) << "note " << c.note;
    }
}

// The three values fit a bend of (wheel - 8192) / 4096 semitones: 16383 gives 8191 / 4096 =
// 1.999755859375, which a float holds exactly, so exact equality is a fair test; 0 gives -2 and
// the centre 8192 gives 0.
TEST (SynthVoice, PitchWheelExtremesBendByTheirExactAmounts)
{
    VoiceEngine engine;
    // The note starts before the wheel moves, so these show the bend reaching a voice that is
    // already sounding.
    engine.noteOn (69);

    engine.synth.handlePitchWheel (1, 16383);
    EXPECT_EQ (engine.voice().pitchBendSemitones.load(), 1.999755859375f);
    engine.synth.handlePitchWheel (1, 0);
    EXPECT_EQ (engine.voice().pitchBendSemitones.load(), -2.0f);
    engine.synth.handlePitchWheel (1, 8192);
    EXPECT_EQ (engine.voice().pitchBendSemitones.load(), 0.0f);
}

// Octave +2, semitone +12 and note 120 ask for far more than the ceiling, which the expectation
// puts at 0.45 of the rate, 19845 Hz at 44.1 kHz. The peak above 0.3 shows the held tone still
// sounds at a useful level.
TEST (SynthVoice, OscillatorFrequencyIsHeldAtTheCeiling)
{
    VoiceEngine engine;
    makePlainSine (engine);
    engine.set ("filter.type", 2);  // a 20 Hz high-pass lets the top of the range through untouched
    engine.set ("filter.cutoff", 20.0f);
    engine.set ("osc1.octave", 2);
    engine.set ("osc1.semitone", 12);
    engine.noteOn (120);

    const auto out = engine.renderSeconds (0.5);
    // At 19845 Hz a cycle is only about 2.2 samples long, so the 1 Hz tolerance rests on the
    // interpolated crossings.
    EXPECT_NEAR (measuredFrequency (out, at (0.05), at (0.5)), 0.45 * rate, 1.0);
    EXPECT_GT (peak (out, at (0.05), at (0.5)), 0.3f);
}

TEST (SynthVoice, CutoffIsHeldBetweenTwentyHertzAndTheCeiling)
{
    // The ceiling is 0.45 of the sample rate: 0.45 * 44100 = 19845 and 0.45 * 48000 = 21600, both
    // exact in float.
    EXPECT_EQ (VoiceEngine (44100.0).voice().getMaxCutoffHz(), 19845.0f);
    EXPECT_EQ (VoiceEngine (48000.0).voice().getMaxCutoffHz(), 21600.0f);

    // A slow LFO on the filter stays on one side of zero for the whole render, so two sums that both
    // leave the range must give the same audio, and a sum inside the range must not.
    auto renderWith = [] (float cutoff, int lfoWave, float lfoAmount)
    {
        VoiceEngine engine;
        engine.set ("osc1.wave", 2);
        engine.set ("amp.sustain", 1.0f);
        // Filter type 1 is the 12 dB low-pass, as the filter-slope test labels its cases.
        engine.set ("filter.type", 1);
        engine.set ("filter.cutoff", cutoff);
        // Destination 1 puts the LFO on the cutoff; at 0.05 Hz a cycle is 20 s, so the 0.5 s
        // render covers a fortieth of it.
        engine.set ("lfo.destination", 1);
        engine.set ("lfo.wave", lfoWave);
        engine.set ("lfo.rate", 0.05f);
        engine.set ("lfo.amount", lfoAmount);
        engine.noteOn (57);
        return engine.renderSeconds (0.5);
    };

    // As in the other tests, the triangle starts at -1 and the square starts in its high half, so
    // each keeps one sign for the whole render.
    const int triangle = 1, square = 2;

    // Both renders sit at the 20 Hz floor on every sample and must be identical; the peak check
    // keeps two silent renders from passing trivially.
    const auto floorWithLfo = renderWith (20.0f, triangle, 1.0f);  // 20 - 4000 Hz and rising, still below 20
    EXPECT_TRUE (floorWithLfo == renderWith (20.0f, triangle, 0.0f));
    EXPECT_GT (peak (floorWithLfo, 0, at (0.5)), 0.0f);

    // With the square adding its full swing, 16000 and 18000 Hz both pass 19845 and land on the
    // same cutoff; 15000 Hz reaches only 19000, so that render must differ.
    const auto ceilingA = renderWith (16000.0f, square, 1.0f);  // 20000 Hz, above 19845
    EXPECT_TRUE (ceilingA == renderWith (18000.0f, square, 1.0f));  // 22000 Hz
    EXPECT_FALSE (ceilingA == renderWith (15000.0f, square, 1.0f)); // 19000 Hz is inside the range
}

// Each case's level is taken relative to the same note through a 12 dB low-pass opened to 20000
// Hz, which removes the oscillator's own level from the result.
TEST (SynthVoice, FilterStagesShapeTheSpectrum)
{
    struct Case
    {
        int filterType;
        int note;
        float cutoffHz;
        double expectedDb;
        double toleranceDb;
    };

    // Three octaves past the cutoff one stage gives about 36 dB, two stages twice that.
    const Case cases[] {
        { 1, 108, 523.25f, -36.6, 2.0 },  // low-pass 12 dB
        { 0, 108, 523.25f, -73.2, 4.0 },  // low-pass 24 dB
        { 2, 108, 523.25f, 0.0, 0.5 },    // high-pass keeps the highs
        { 2, 69, 3520.0f, -36.6, 2.0 },   // and removes the lows
        { 0, 69, 3520.0f, 0.0, 0.5 },
    };

    // Amplitude of the note's fundamental between 0.1 and 0.3 s, after the attack and the filter
    // have settled.
    auto amplitude = [] (int filterType, int note, float cutoff)
    {
        VoiceEngine engine;
        makePlainSine (engine);
        engine.set ("filter.type", filterType);
        engine.set ("filter.cutoff", cutoff);
        engine.noteOn (note);
        const auto out = engine.renderSeconds (0.3);
        return toneAmplitude (out, at (0.1), at (0.3), midiHz (note));
    };

    // One entry per case, so the slope ratio below can refer to the two low-pass cases by index.
    double decibels[5] {};

    for (size_t i = 0; i < std::size (cases); ++i)
    {
        const auto& c = cases[i];
        const auto open = amplitude (1, c.note, 20000.0f);
        // 20 log10 of an amplitude ratio: a tenfold drop is -20 dB, so -36.6 dB is about 1/68 of
        // the open level.
        decibels[i] = 20.0 * std::log10 (amplitude (c.filterType, c.note, c.cutoffHz) / open);
        EXPECT_NEAR (decibels[i], c.expectedDb, c.toleranceDb) << "type " << c.filterType << ", note " << c.note;
    }

    // -73.2 / -36.6 = 2; comparing the two measurements directly checks the slopes against each
    // other, apart from the absolute tolerances above.
    EXPECT_NEAR (decibels[1] / decibels[0], 2.0, 0.1) << "24 dB falls about twice as steeply as 12 dB";
}

// The amplitude square at full depth gates the tone off in its low half, so gateOnsets() sees one
// onset per LFO cycle after the first. Note 93 (1760 Hz) puts almost two cycles into each 1 ms
// window, so a window's peak follows the gate and not the waveform.
TEST (SynthVoice, TempoSyncedLfoFollowsTheHostTempo)
{
    struct Case
    {
        double bpm;
        int division;
        double expectedHz;
    };

    // The expected rates fit divisions as cycles per beat: at 120 BPM (2 beats a second) division
    // 5 gives 3 per beat and division 0 one per four beats; at 300 BPM (5 beats a second) division
    // 4 gives 4 per beat.
    for (const auto& c : { Case { 120.0, 5, 6.0 }, Case { 120.0, 0, 0.5 }, Case { 300.0, 4, 20.0 } })
    {
        VoiceEngine engine;
        makePlainSine (engine);
        engine.set ("lfo.destination", 2);
        engine.set ("lfo.wave", 2);
        engine.set ("lfo.amount", 1.0f);
        engine.set ("lfo.sync", 1);
        engine.set ("lfo.division", (float) c.division);
        // The tempo is stored in the voice directly, before the note starts.
        engine.voice().hostBpm.store (c.bpm);
        engine.noteOn (93);

        // 2.2 s lets the slowest case show one onset: a 0.5 Hz square that starts high falls at 1
        // s and returns at 2 s.
        const auto onsets = gateOnsets (engine.renderSeconds (2.2));
        ASSERT_FALSE (onsets.empty());
        // n onsets at multiples of the period end at n periods, so count over last time is the
        // rate; the 0.5 Hz case reads 1 / 2.0 = 0.5 Hz.
        const auto measuredHz = (double) onsets.size() / onsets.back();
        EXPECT_NEAR (measuredHz, c.expectedHz, c.expectedHz * 0.03) << c.bpm << " BPM, division " << c.division;
    }
}

// A 5 Hz square holds full level for its first 0.1 s and one minus the depth for the next 0.1 s.
// The windows 0.02 to 0.08 s and 0.12 to 0.18 s stay clear of the edges and the attack.
TEST (SynthVoice, AmplitudeSquareLfoSwitchesBetweenFullAndOneMinusDepth)
{
    struct Case
    {
        float amount;
        int modWheel;
        float expectedRatio;
    };

    auto halves = [] (float amount, int modWheel)
    {
        VoiceEngine engine;
        makePlainSine (engine);
        engine.set ("lfo.destination", 2);
        engine.set ("lfo.wave", 2);
        engine.set ("lfo.rate", 5.0f);
        engine.set ("lfo.amount", amount);
        engine.noteOn (69);
        // Controller 1 is the mod wheel; the third case shows the wheel at 127 supplies full depth
        // even with amount 0.
        engine.synth.handleController (1, 1, modWheel);
        const auto out = engine.renderSeconds (0.2);
        return std::pair { peak (out, at (0.02), at (0.08)), peak (out, at (0.12), at (0.18)) };
    };

    // Level with no modulation at all; every case's first half must match it within 1 %, so the
    // square's high half leaves the level untouched.
    const auto unmodulated = halves (0.0f, 0).first;

    for (const auto& c : { Case { 1.0f, 0, 0.0f }, Case { 0.5f, 0, 0.5f }, Case { 0.0f, 127, 0.0f } })
    {
        const auto [firstHalf, secondHalf] = halves (c.amount, c.modWheel);
        EXPECT_NEAR (firstHalf, unmodulated, unmodulated * 0.01f);
        EXPECT_NEAR (secondHalf / firstHalf, c.expectedRatio, 0.01f) << "amount " << c.amount << ", wheel " << c.modWheel;
    }
}

// Amount 1 on the triangle, which starts at -1, gives -2 semitones. At 0.05 Hz the triangle climbs
// from -1 to +1 in 10 s, so by the middle of the first 0.1 s window it is at -0.99, a bend of
// -1.98 semitones: midiHz (67.02).
TEST (SynthVoice, LfoRestartsWithEveryNote)
{
    VoiceEngine engine;
    makePlainSine (engine);
    engine.set ("lfo.wave", 1);  // the triangle starts at -1: every note begins two semitones flat
    engine.set ("lfo.rate", 0.05f);
    engine.set ("lfo.amount", 1.0f);

    for (int note = 0; note < 2; ++note)
    {
        engine.noteOn (69);
        const auto out = engine.renderSeconds (1.0);
        EXPECT_NEAR (measuredFrequency (out, 0, at (0.1)), midiHz (67.02), 0.5) << "note " << note;
        // A note-off with false frees the voice at once, as the hard-stop test shows, so the
        // second note meets a free voice and its LFO must start again at -1 instead of 1 s into
        // its cycle.
        engine.noteOff (69, false);
    }
}

TEST (SynthVoice, LfoPhaseRunsOnWhileItsDepthIsZero)
{
    // On "Amplitude" the LFO only scales the level after the filter, so a voice whose depth is
    // raised mid-note must from then on match, sample for sample, one that had the depth throughout.
    constexpr int silentDepthSamples = 10240;  // a whole number of blocks, about 0.7 of a 3 Hz cycle

    // Runs the check for wave indices 0, 1 and 2, the last two being the triangle and the square.
    for (const auto wave : { 0, 1, 2 })
    {
        // Renders the first stretch with depth 0.8 or 0, then sets 0.8 and renders half a second
        // more, returning both parts joined.
        auto play = [wave] (bool depthFromTheStart)
        {
            VoiceEngine engine;
            makePlainSine (engine);
            engine.set ("lfo.destination", 2);
            engine.set ("lfo.wave", (float) wave);
            engine.set ("lfo.rate", 3.0f);
            engine.set ("lfo.amount", depthFromTheStart ? 0.8f : 0.0f);
            engine.noteOn (69);
            auto out = engine.render (silentDepthSamples);
            engine.set ("lfo.amount", 0.8f);
            const auto rest = engine.render (at (0.5));
            out.insert (out.end(), rest.begin(), rest.end());
            return out;
        };

        const auto throughout = play (true);
        const auto raised = play (false);

        auto largestDifference = [&] (int begin, int end)
        {
            float result = 0.0f;
            for (int i = begin; i < end; ++i)
                result = std::max (result, std::abs (throughout[(size_t) i] - raised[(size_t) i]));
            return result;
        };

        // Before the change the depths differ, so the outputs must too; otherwise an LFO that does
        // nothing would pass the equality below.
        EXPECT_GT (largestDifference (0, silentDepthSamples), 0.05f) << "wave " << wave << ": the depth was heard";
        // Exact equality after the change needs the LFO phase to have advanced through the silent
        // stretch exactly as it did with depth.
        EXPECT_EQ (largestDifference (silentDepthSamples, (int) throughout.size()), 0.0f) << "wave " << wave;
    }
}

TEST (SynthVoice, LfoSineStaysWithinAMillionthOfTheSine)
{
    // Every 61st float of the cycle (so every binade and varied low bits), against the exact sine;
    // then phases outside the cycle, which only a sample rate of 40 Hz or less can produce.
    constexpr auto twoPi = 2.0 * juce::MathConstants<double>::pi;
    double worst = 0.0;

    // Positive floats order like their bit patterns, so stepping the pattern by 61 from 0.0f walks
    // [0, 1) upward, and the pattern of 1.0f ends the loop long before the counter could wrap.
    for (std::uint32_t bits = 0;; bits += 61)
    {
        float phase;
        // memcpy is the defined way to read the integer's bits as a float.
        std::memcpy (&phase, &bits, sizeof (phase));

        if (! (phase < 1.0f))
            break;

        worst = std::max (worst, std::abs (lfoSine (phase) - std::sin (twoPi * phase)));
    }

    EXPECT_LT (worst, 1.0e-6);

    // Phases outside [0, 1) get a looser 1e-5 tolerance.
    for (const auto phase : { -0.25f, 1.25f, 7.5f })
        EXPECT_NEAR (lfoSine (phase), std::sin (twoPi * phase), 1.0e-5) << "phase " << phase;
}

// Controllers 7 and 11 are MIDI channel volume and expression. At 0 the output must be exactly
// silent while the voice stays active, and a note-off must still free it through the release.
TEST (SynthVoice, ExpressionAtZeroSilencesButTheNoteStillEnds)
{
    for (int controller : { 7, 11 })
    {
        VoiceEngine engine;
        makePlainSine (engine);
        engine.noteOn (69);
        engine.synth.handleController (1, controller, 0);

        const auto held = engine.renderSeconds (0.2);
        EXPECT_EQ (peak (held, 0, (int) held.size()), 0.0f) << "controller " << controller;
        EXPECT_TRUE (engine.voice().isVoiceActive());

        engine.noteOff (69);
        engine.renderSeconds (0.25);  // the default release is 0.18 s
        EXPECT_FALSE (engine.voice().isVoiceActive()) << "controller " << controller;
    }
}

// A note-off with false frees the voice immediately and nothing sounds after it; a normal note-off
// with a 50 ms release keeps the voice active and audible, block by block, until the release ends.
TEST (SynthVoice, HardStopFreesAtOnceAndTailOffAtTheEndOfTheRelease)
{
    VoiceEngine hard;
    makePlainSine (hard);
    hard.noteOn (69);
    hard.renderSeconds (0.1);
    hard.noteOff (69, false);
    EXPECT_FALSE (hard.voice().isVoiceActive());
    const auto afterHardStop = hard.renderSeconds (0.05);
    EXPECT_EQ (peak (afterHardStop, 0, (int) afterHardStop.size()), 0.0f);

    VoiceEngine soft;
    makePlainSine (soft);
    soft.set ("amp.release", 0.05f);
    soft.noteOn (69);
    soft.renderSeconds (0.1);
    soft.noteOff (69);

    int renderedWhileActive = 0;

    // The one-second cap ends the loop even if the voice is never freed.
    while (soft.voice().isVoiceActive() && renderedWhileActive < at (1.0))
    {
        const auto block = soft.render (soft.blockSize);
        EXPECT_GT (peak (block, 0, soft.blockSize), 0.0f) << "still releasing, still sounding";
        renderedWhileActive += soft.blockSize;
    }

    // Freed at the end of the block in which the 50 ms release ran out.
    EXPECT_GE (renderedWhileActive, at (0.05));
    // at (0.05) is 2205 samples; freeing comes at the end of the block in which the release ends,
    // so the count lies between 2205 and 2205 plus one block.
    EXPECT_LT (renderedWhileActive, at (0.05) + soft.blockSize + 1);
}

// With no note the voice adds nothing and does not clear the buffer; the ramp of distinct values
// would show any sample it wrote.
TEST (SynthVoice, VoiceWithoutNoteLeavesTheBufferUntouched)
{
    VoiceEngine engine (rate, 2);
    makePlainSine (engine);
    juce::AudioBuffer<float> buffer (2, 1000);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 1000; ++i)
            buffer.setSample (channel, i, 0.25f + 0.001f * (float) i);

    juce::AudioBuffer<float> original (buffer);
    engine.renderInto (buffer);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ (buffer.getSample (channel, i), original.getSample (channel, i));
}

// Two separate engines with the same settings and note render the same samples, so the mono render
// serves as the reference for the four-channel one.
TEST (SynthVoice, AddsTheSameSampleToEveryChannel)
{
    auto playedEngine = []
    {
        auto engine = std::make_unique<VoiceEngine>();
        engine->set ("osc2.on", 1);
        engine->set ("osc2.level", 0.5f);
        engine->noteOn (60);
        return engine;
    };

    const auto mono = playedEngine()->render (2000);

    juce::AudioBuffer<float> quad (4, 2000);
    for (int channel = 0; channel < 4; ++channel)
        juce::FloatVectorOperations::fill (quad.getWritePointer (channel), 0.5f, 2000);

    playedEngine()->renderInto (quad);

    // Keeps a silent reference from making the equality trivially true.
    EXPECT_GT (peak (mono, 0, 2000), 0.1f);

    for (int channel = 0; channel < 4; ++channel)
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ (quad.getSample (channel, i), 0.5f + mono[(size_t) i]) << "channel " << channel << ", sample " << i;
}

// A 1 s decay with note-off at 0.2 s leaves the level still falling. The tail must be loud at
// note-off, near 0.55 of that level halfway through the 1 s release, still active at 0.9 s and
// freed by 1.05 s.
TEST (SynthVoice, ReleaseDuringDecayRunsFromItsLevelOverTheReleaseTime)
{
    // A release must start from the level at note-off and take the release time, whether the
    // sustain is 0 (no instant cut) or tiny (no tail lasting minutes).
    for (float sustain : { 0.0f, 0.01f })
    {
        VoiceEngine engine;
        makePlainSine (engine);
        engine.set ("amp.decay", 1.0f);
        engine.set ("amp.sustain", sustain);
        engine.set ("amp.release", 1.0f);
        engine.noteOn (69);
        engine.renderSeconds (0.2);
        engine.noteOff (69);

        const auto tail = engine.renderSeconds (0.9);
        EXPECT_TRUE (engine.voice().isVoiceActive()) << "sustain " << sustain;
        // The first 10 ms of the tail stand for the level at note-off.
        const auto levelAtNoteOff = peak (tail, 0, at (0.01));
        EXPECT_GT (levelAtNoteOff, 0.3f);
        EXPECT_NEAR (peak (tail, at (0.45), at (0.55)) / levelAtNoteOff, 0.55f, 0.03f) << "sustain " << sustain;

        engine.renderSeconds (0.15);
        EXPECT_FALSE (engine.voice().isVoiceActive()) << "sustain " << sustain;
    }
}

TEST (SynthVoice, AReleaseKeepsItsRateWhenTheEnvelopeChangesMidway)
{
    // Automation or a user preset (which runs no panic) may change the envelope during a release.
    struct Case
    {
        const char* what;
        const char* id;
        float newValue;
    };

    // Each case changes one envelope value 0.1 s into a 0.5 s release; the tail must equal, sample
    // for sample, a run with no change, and the voice must be free 0.6 s after note-off.
    for (const auto& c : { Case { "sustain to 0", "amp.sustain", 0.0f },
                           Case { "sustain to 0.001", "amp.sustain", 0.001f },
                           Case { "release to 8 s", "amp.release", 8.0f },
                           Case { "filter sustain to 0", "fenv.sustain", 0.0f } })
    {
        auto releaseTail = [&c] (bool changeMidway)
        {
            VoiceEngine engine;
            makePlainSine (engine);
            engine.set ("amp.sustain", 0.5f);
            engine.set ("amp.release", 0.5f);
            engine.set ("fenv.sustain", 0.5f);
            // Envelope amount and a 300 Hz cutoff make the filter envelope audible, so a change to
            // its sustain would show in the output.
            engine.set ("filter.envAmount", 0.5f);
            engine.set ("filter.cutoff", 300.0f);
            engine.noteOn (69);
            engine.renderSeconds (0.3);
            engine.noteOff (69);
            auto tail = engine.renderSeconds (0.1);

            if (changeMidway)
                engine.set (c.id, c.newValue);

            const auto rest = engine.renderSeconds (0.5);
            tail.insert (tail.end(), rest.begin(), rest.end());
            return std::pair { tail, engine.voice().isVoiceActive() };
        };

        const auto [unchanged, activeUnchanged] = releaseTail (false);
        const auto [changed, activeChanged] = releaseTail (true);
        EXPECT_TRUE (changed == unchanged) << c.what;
        EXPECT_FALSE (activeChanged) << c.what << ": the 0.5 s release is over";
    }

    // The next note takes the new values.
    VoiceEngine engine;
    makePlainSine (engine);
    engine.set ("amp.sustain", 0.5f);
    engine.noteOn (69);
    engine.renderSeconds (0.3);
    engine.noteOff (69);
    // Changed while the voice is releasing; the 1 s render lets that release end. The next note's
    // late level over its early peak must come out near 0.25, so the new sustain applies from the
    // next note-on.
    engine.set ("amp.sustain", 0.25f);
    engine.renderSeconds (1.0);
    engine.noteOn (69);
    const auto next = engine.renderSeconds (0.5);
    EXPECT_NEAR (peak (next, at (0.4), at (0.5)) / peak (next, 0, at (0.02)), 0.25f, 0.02f);
}

TEST (SynthVoice, WhiteNoiseHasItsLevelAndNoOffset)
{
    for (float level : { 0.0f, 0.5f, 1.0f })
    {
        auto noise = [level] (int filterType, float cutoff)
        {
            VoiceEngine engine;
            engine.set ("osc1.on", 0);
            engine.set ("osc2.on", 0);
            engine.set ("noise.level", level);
            engine.set ("amp.attack", 0.0f);
            engine.set ("amp.sustain", 1.0f);
            engine.set ("filter.type", (float) filterType);
            engine.set ("filter.cutoff", cutoff);
            engine.set ("filter.resonance", 0.707f);
            engine.noteOn (60);
            return engine.renderSeconds (2.0);
        };

        // Through a 20 Hz high-pass all but the lowest of a flat spectrum remains: uniform noise in
        // -level .. +level has an RMS of level / sqrt 3, scaled by the voice's 0.55.
        const auto wide = noise (2, 20.0f);
        // RMS over all 88200 samples: at level 1 the expected value is 0.55 / sqrt 3, about 0.318.
        double sumOfSquares = 0.0;
        for (auto x : wide)
            sumOfSquares += (double) x * x;
        // The 1e-9 added to 0.02 * level makes level 0 demand an RMS of practically zero.
        EXPECT_NEAR (std::sqrt (sumOfSquares / (double) wide.size()), 0.55 * level / std::sqrt (3.0), 0.02 * level + 1.0e-9) << level;

        // A low-pass keeps any offset: the mean of 88200 samples of zero-mean noise stays tiny.
        const auto low = noise (1, 2000.0f);
        double sum = 0.0;
        for (auto x : low)
            sum += x;
        EXPECT_NEAR (sum / (double) low.size(), 0.0, 0.005) << level;

        // At level 0 the output must be exactly silent, not merely quiet.
        if (level == 0.0f)
        {
            EXPECT_EQ (peak (wide, 0, (int) wide.size()), 0.0f);
        }
    }
}

// A single-voice engine plays note 45 for 0.37 s, then note 64 at velocity 0.8 takes the voice;
// everything after must equal a fresh engine's note 64 sample for sample.
TEST (SynthVoice, AStolenVoiceStartsAfreshLikeAFreeOne)
{
    // Slow attacks, the envelope on the cutoff, resonance and LFO depth all leave state mid-note
    // that a steal must reset.
    auto configure = [] (VoiceEngine& engine)
    {
        engine.set ("osc1.wave", 2);
        engine.set ("osc2.on", 1);
        engine.set ("osc2.wave", 1);
        engine.set ("noise.level", 0.0f);
        engine.set ("amp.attack", 0.05f);
        engine.set ("fenv.attack", 0.2f);
        engine.set ("filter.envAmount", 0.4f);
        engine.set ("filter.cutoff", 800.0f);
        engine.set ("filter.resonance", 1.0f);
        engine.set ("lfo.amount", 0.5f);
    };

    VoiceEngine stolen;  // one voice: the second note steals it mid-note
    configure (stolen);
    stolen.noteOn (45);
    stolen.renderSeconds (0.37);
    stolen.noteOn (64, 0.8f);
    const auto afterSteal = stolen.renderSeconds (0.3);

    VoiceEngine fresh;
    configure (fresh);
    fresh.noteOn (64, 0.8f);
    const auto fromFree = fresh.renderSeconds (0.3);

    // Keeps the comparison from being one of two silences.
    EXPECT_GT (peak (fromFree, 0, (int) fromFree.size()), 0.05f);
    EXPECT_TRUE (afterSteal == fromFree) << "envelopes, filters, oscillators and LFO all restart";
}

TEST (SynthVoice, ReturningTo24DbMidNoteRunsBothStagesAgain)
{
    auto toneDb = [] (bool switchMidNote)
    {
        VoiceEngine engine;
        makePlainSine (engine);
        engine.set ("filter.cutoff", 523.25f);
        engine.set ("filter.type", switchMidNote ? 1.0f : 0.0f);
        engine.noteOn (108);
        auto out = engine.renderSeconds (0.3);

        if (switchMidNote)
            engine.set ("filter.type", 0.0f);

        const auto rest = engine.renderSeconds (0.5);
        out.insert (out.end(), rest.begin(), rest.end());

        for (auto x : out)
            EXPECT_TRUE (std::isfinite (x));

        // Level in dB of note 108's fundamental between 0.6 and 0.8 s, well after the switch.
        return 20.0 * std::log10 (toneAmplitude (out, at (0.6), at (0.8), midiHz (108)));
    };

    // After the switch the second stage settles within a fraction of a second to the 24 dB response.
    EXPECT_NEAR (toneDb (true), toneDb (false), 0.5);
}

// After a hard stop, prepare (96000) changes the rate; the new note's 0.5 s attack must take 48000
// samples. Timed in 44.1 kHz samples it would end at 22050, before the quarter-second window, and
// the ratio would be near 1.
TEST (SynthVoice, EnvelopeTimesFollowANewSampleRate)
{
    VoiceEngine engine;
    makePlainSine (engine);
    engine.set ("amp.attack", 0.5f);
    engine.noteOn (69);
    engine.renderSeconds (0.1);
    engine.noteOff (69, false);

    // Same settings, new rate: the attack must still take half a second.
    engine.prepare (96000.0);
    engine.noteOn (69);
    const auto out = engine.render (96000);
    // Samples 23000 to 25000 straddle 0.25 s (24000); 60000 to 70000 lie past the attack.
    const auto atQuarterSecond = peak (out, 23000, 25000);
    const auto atFullLevel = peak (out, 60000, 70000);
    EXPECT_NEAR (atQuarterSecond / atFullLevel, 0.51f, 0.03f);
}
