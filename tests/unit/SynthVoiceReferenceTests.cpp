/*
 * Checks that the synth voice, which skips work that cannot change its output, gives exactly the
 * same samples as ReferenceVoice, which does that work at every sample. The test drives a
 * VoiceEngine and a ReferenceVoice that read the same parameter state. Events are applied to both
 * at the start of chosen blocks, and each block's output is compared byte for byte. ReferenceVoice
 * reads the performance inputs (bend, mod wheel, pressure, expression, tempo) from the engine's
 * voice, so only the synthesis can differ.
 */
#include "EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
/** The voice's algorithm written the plain way: filter coefficients and pitch exponentials are
    recomputed at every sample, and the LFO's wave is evaluated also at depth 0. The voice skips that
    work when it cannot change anything, and must still produce exactly the same samples. The sine is
    the LFO's own (its distance from the exact sine is bounded by a test of its own). Noise is left
    out: its seed is the voice's own. */
class ReferenceVoice
{
public:
    // maxCutoff is 0.45 of the sample rate, 21600 Hz at 48 kHz, the ceiling for the filter cutoff.
    ReferenceVoice (juce::AudioProcessorValueTreeState& parameters, double sampleRate, int blockSize)
        : state (parameters), maxCutoff ((float) (sampleRate * 0.45))
    {
        for (auto* osc : { &osc1, &osc2 })
            osc->sampleRate = sampleRate;

        lfoSampleRate = sampleRate;

        for (auto* env : { &ampEnv, &filterEnv })
        {
            env->setSampleRate (sampleRate);
            // Default envelope settings match the default-constructed lastAmp and lastFilterEnv,
            // so the first applyIfChanged sees a real difference.
            env->setParameters ({});
        }

        for (auto* filter : { &filter1, &filter2 })
            filter->prepare ({ sampleRate, (juce::uint32) blockSize, 1 });
    }

    void start (int note, float noteVelocity)
    {
        // The usual MIDI pitch, with note 69 at 440 Hz; note 60 gives about 261.6 Hz.
        noteHz = (float) (440.0 * std::pow (2.0, (note - 69) / 12.0));
        velocity = noteVelocity;

        for (auto* osc : { &osc1, &osc2 })
            osc->phase = osc->triangleState = 0.0f;

        lfoPhase = 0.0f;
        filter1.reset();
        filter2.reset();
        ampEnv.reset();
        filterEnv.reset();
        // Applies the current envelope and filter settings before noteOn, so the attack starts
        // with them.
        applyBlockParameters();
        ampEnv.noteOn();
        filterEnv.noteOn();
        active = true;
    }

    void release()
    {
        ampEnv.noteOff();
        filterEnv.noteOff();
    }

    void render (float* out, int numSamples, const SynthVoice& performance)
    {
        if (! active)
            return;

        applyBlockParameters();
        osc1.waveform = (int) value ("osc1.wave");
        osc2.waveform = (int) value ("osc2.wave");
        const auto lfoWave = (int) value ("lfo.wave");

        const float divisionFactors[] { 0.25f, 0.5f, 1.0f, 2.0f, 4.0f, 3.0f };
        // With sync on, the rate is the host's beats per second times the factor picked by the
        // rounded division; division 4 picks 4.0, so 120 bpm gives 8 Hz. Either rate is clamped to
        // between 0.01 and 40 Hz.
        const auto lfoRate = std::clamp (value ("lfo.sync") > 0.5f
                                             ? (float) (performance.hostBpm.load() / 60.0) * divisionFactors[(int) std::nearbyint (value ("lfo.division"))]
                                             : value ("lfo.rate"),
                                         0.01f, 40.0f);
        // The mod wheel adds to the LFO amount; an amount of 0.8 with the wheel at full gives 1.
        const auto depth = std::clamp (value ("lfo.amount") + performance.modWheelAmount.load(), 0.0f, 1.0f);
        const auto destination = (int) value ("lfo.destination");
        // Offsets are in semitones: octave 1 with a fine of 7 cents gives 12.07.
        const float offsets[] { value ("osc1.octave") * 12.0f + value ("osc1.semitone") + value ("osc1.fine") / 100.0f,
                                value ("osc2.octave") * 12.0f + value ("osc2.semitone") + value ("osc2.fine") / 100.0f };
        const bool on[] { value ("osc1.on") > 0.5f, value ("osc2.on") > 0.5f };
        const float levels[] { value ("osc1.level"), value ("osc2.level") };
        const auto bend = performance.pitchBendSemitones.load();

        for (int i = 0; i < numSamples; ++i)
        {
            // The triangle maps phase 0 to -1 and phase 0.5 to 1. Any wave number other than 0, 1
            // or 2 gives 0.
            const auto w = lfoWave == 0 ? lfoSine (lfoPhase)
                         : lfoWave == 1 ? 1.0f - 4.0f * std::abs (lfoPhase - 0.5f)
                         : lfoWave == 2 ? (lfoPhase < 0.5f ? 1.0f : -1.0f)
                                        : 0.0f;
            // The phase advances even at depth 0, so it keeps running unheard and resumes from
            // where it got to.
            lfoPhase += lfoRate / (float) lfoSampleRate;

            // A single subtraction is enough, because the rate is at most 40 Hz and each step is
            // far below one.
            if (lfoPhase >= 1.0f)
                lfoPhase -= 1.0f;

            const auto m = w * depth;
            // Pitch is modulated by up to 2 semitones each way at full depth, on top of the pitch
            // bend.
            const auto x = bend + (destination == 0 ? 2.0f * m : 0.0f);
            auto s = 0.0f;
            int index = 0;

            for (auto* osc : { &osc1, &osc2 })
            {
                const auto f = noteHz * std::exp2 ((x + offsets[index]) / 12.0f);
                // The frequency is kept between 1 Hz and 0.45 of the oscillator's sample rate.
                osc->frequency = f < 1.0f ? 1.0f : std::min (f, (float) (0.45 * osc->sampleRate));

                if (on[index])
                    s += osc->processSample() * levels[index];

                ++index;
            }

            s *= 0.55f;
            const auto e = filterEnv.getNextSample();
            // Aftertouch adds up to 3500 Hz, and the filter envelope adds its level times the
            // envelope amount times 10000 Hz to the set cutoff.
            auto c = performance.aftertouchAmount.load() * 3500.0f + (e * value ("filter.envAmount") * 10000.0f + value ("filter.cutoff"));

            if (destination == 1)
                c += m * 4000.0f;

            // The cutoff is held between 20 Hz and maxCutoff, so the filters never get a value
            // outside that span.
            c = c < 20.0f ? 20.0f : std::min (c, maxCutoff);
            filter1.setCutoffFrequency (c);
            filter2.setCutoffFrequency (c);

            auto y = filter1.processSample (0, s);

            // Type 0 runs both lowpass stages in series. Type 1 uses one lowpass, and type 2 one
            // highpass.
            if (filterType == 0)
                y = filter2.processSample (0, y);

            auto a = ampEnv.getNextSample() * velocity * performance.expressionAmount.load();

            if (destination == 2)
                a *= (1.0f - 0.5f * depth) + 0.5f * m;

            // Adds into out rather than overwriting it, as the synth adds voices into the buffer,
            // so the caller clears it first.
            out[i] += y * a;
        }

        // Once the amp envelope has finished, later blocks render nothing.
        active = ampEnv.isActive();
    }

private:
    float value (const char* id) const { return state.getRawParameterValue (id)->load(); }

    void applyBlockParameters()
    {
        applyIfChanged (ampEnv, lastAmp, { value ("amp.attack"), value ("amp.decay"), value ("amp.sustain"), value ("amp.release") });
        applyIfChanged (filterEnv, lastFilterEnv, { value ("fenv.attack"), value ("fenv.decay"), value ("fenv.sustain"), value ("fenv.release") });

        using Type = juce::dsp::StateVariableTPTFilterType;
        filterType = (int) value ("filter.type");
        filter1.setType (filterType == 2 ? Type::highpass : Type::lowpass);
        filter2.setType (Type::lowpass);
        filter1.setResonance (value ("filter.resonance"));
        filter2.setResonance (value ("filter.resonance"));
    }

    static void applyIfChanged (juce::ADSR& env, juce::ADSR::Parameters& last, juce::ADSR::Parameters next)
    {
        // Compares the raw bytes of the two settings, so the envelope is reconfigured only when at
        // least one of the four values differs.
        if (std::memcmp (&last, &next, sizeof (next)) != 0)
            env.setParameters (last = next);
    }

    juce::AudioProcessorValueTreeState& state;
    Oscillator osc1, osc2;
    double lfoSampleRate = 44100.0;
    float lfoPhase = 0.0f;
    juce::ADSR ampEnv, filterEnv;
    juce::ADSR::Parameters lastAmp, lastFilterEnv;
    juce::dsp::StateVariableTPTFilter<float> filter1, filter2;
    int filterType = 0;
    float noteHz = 440.0f, velocity = 0.0f, maxCutoff;
    bool active = false;
};

struct Event
{
    int block;
    // For a parameter the value is plain. For the others it is cast to int and used as a note
    // number or a MIDI value.
    const char* what;  // a parameter identifier, or one of "noteOn", "noteOff", "wheel", "pressure", "modWheel"
    float value;
};
} // namespace

TEST (SynthVoiceReference, SkippingWorkThatChangesNothingKeepsEverySampleIdentical)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 256;

    // VoiceEngine owns the synth and the host processor whose parameters the reference reads.
    VoiceEngine engine (sampleRate, 1, blockSize);
    ReferenceVoice reference (engine.host.apvts, sampleRate, blockSize);

    // Walks the voice through every destination, wave, filter type and performance input, with
    // stretches where the cutoff and the pitch stand still between changes and one where the LFO
    // has no depth.
    const Event events[] {
        { 0, "osc2.on", 1 }, { 0, "osc2.wave", 3 }, { 0, "osc2.level", 0.6f }, { 0, "osc2.octave", 1 }, { 0, "osc2.fine", 7 },
        { 0, "filter.cutoff", 800 }, { 0, "filter.resonance", 0.9f }, { 0, "filter.envAmount", 0.6f },
        { 0, "fenv.decay", 0.05f }, { 0, "fenv.sustain", 0.2f }, { 0, "lfo.amount", 0.5f }, { 0, "lfo.rate", 3 },
        { 0, "noteOn", 60 },
        { 8, "wheel", 12000 },
        { 16, "lfo.destination", 1 },
        { 24, "lfo.wave", 1 },
        { 32, "lfo.destination", 2 },
        { 40, "filter.resonance", 0.5f },
        { 48, "filter.cutoff", 3000 },
        { 56, "osc1.octave", -1 }, { 56, "osc2.fine", -30 },
        { 64, "filter.type", 2 },
        { 72, "pressure", 100 },
        { 80, "lfo.sync", 1 }, { 80, "lfo.division", 4 }, { 80, "lfo.destination", 0 }, { 80, "lfo.wave", 2 },
        { 88, "modWheel", 127 },
        { 96, "filter.type", 1 }, { 96, "osc1.on", 0 },
        { 104, "osc1.on", 1 }, { 104, "osc1.wave", 1 },
        { 112, "noteOff", 60 },
        { 150, "noteOn", 64 }, { 150, "filter.type", 0 },
        { 150, "lfo.wave", 0 }, { 150, "modWheel", 0 }, { 150, "lfo.amount", 0 },  // the phase runs on unheard
        { 158, "lfo.amount", 0.8f },
    };

    juce::AudioBuffer<float> buffer (1, blockSize);
    std::vector<float> expected ((size_t) blockSize);
    const juce::MidiBuffer noMidi;
    float loudest = 0.0f;

    for (int block = 0; block < 170; ++block)
    {
        for (const auto& event : events)
        {
            if (event.block != block)
                continue;

            const juce::String what (event.what);
            // The pitch wheel takes a 14-bit value centred on 8192, so 12000 bends upward.
            const auto v = (int) event.value;

            if (what == "noteOn")
            {
                engine.noteOn (v, 0.8f);
                reference.start (v, 0.8f);
            }
            else if (what == "noteOff")
            {
                engine.noteOff (v);
                reference.release();
            }
            else if (what == "wheel")    engine.synth.handlePitchWheel (1, v);
            else if (what == "pressure") engine.synth.handleChannelPressure (1, v);
            else if (what == "modWheel") engine.synth.handleController (1, 1, v);
            else                         engine.set (event.what, event.value);
        }

        // Both outputs start from zero, because both the voice and the reference add into them.
        buffer.clear();
        engine.synth.renderNextBlock (buffer, noMidi, 0, blockSize);
        std::fill (expected.begin(), expected.end(), 0.0f);
        reference.render (expected.data(), blockSize, engine.voice());

        // memcmp demands identical bits, not closeness; a difference stops the test at the first
        // block that shows it.
        ASSERT_EQ (std::memcmp (buffer.getReadPointer (0), expected.data(), sizeof (float) * (size_t) blockSize), 0)
            << "first difference in block " << block;

        loudest = std::max (loudest, buffer.getMagnitude (0, 0, blockSize));
    }

    // Guards against both sides agreeing only because both stayed silent.
    EXPECT_GT (loudest, 0.05f);
}
