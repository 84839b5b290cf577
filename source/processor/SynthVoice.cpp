#include "SynthVoice.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
float wheelToSemitones (int wheelPosition) noexcept
{
    return std::clamp ((float) (wheelPosition - 8192) / 8192.0f * 2.0f, -2.0f, 2.0f);
}

float midiToAmount (int value) noexcept
{
    return std::clamp ((float) value / 127.0f, 0.0f, 1.0f);
}

float cyclesPerBeat (int divisionIndex) noexcept
{
    switch (divisionIndex)
    {
        case 0:  return 0.25f;  // 1 bar
        case 1:  return 0.5f;   // 1/2
        case 2:  return 1.0f;   // 1/4
        case 3:  return 2.0f;   // 1/8
        case 4:  return 4.0f;   // 1/16
        case 5:  return 3.0f;   // 1/8T
        default: return 1.0f;
    }
}

bool sameParameters (const Envelope::Parameters& a, const Envelope::Parameters& b) noexcept
{
    return juce::exactlyEqual (a.attack, b.attack) && juce::exactlyEqual (a.decay, b.decay)
        && juce::exactlyEqual (a.sustain, b.sustain) && juce::exactlyEqual (a.release, b.release);
}

/** juce::ADSR::setParameters recomputes the release rate from the sustain level, which in the release
    stage cuts a tail dead or stretches it for minutes; so an envelope only hears about real changes. */
void applyIfChanged (Envelope& envelope, Envelope::Parameters& lastApplied, const Envelope::Parameters& wanted) noexcept
{
    if (sameParameters (lastApplied, wanted))
        return;

    lastApplied = wanted;
    envelope.setParameters (lastApplied);
}

/** Remembers the last pitch exponential: the pitch offset is constant for most blocks, and
    exp2 of an unchanged exponent is the same value, so skipping it cannot alter the output. */
struct PitchCache
{
    float semitones = std::numeric_limits<float>::quiet_NaN();
    float ratio = 1.0f;

    float frequency (float noteHz, float newSemitones, float ceiling) noexcept
    {
        if (! juce::exactlyEqual (newSemitones, semitones))
        {
            semitones = newSemitones;
            ratio = std::exp2 (newSemitones / 12.0f);
        }

        const auto f = noteHz * ratio;
        return f < 1.0f ? 1.0f : std::min (f, ceiling);
    }
};
} // namespace

// juce::Random's default constructor seeds itself from the system, so every voice has its own noise.
SynthVoice::SynthVoice (juce::AudioProcessorValueTreeState& state)
    : apvts (state)
{
}

SynthVoice::RawParameter SynthVoice::raw (const char* id) const
{
    return { apvts.getRawParameterValue (id) };
}

SynthVoice::OscillatorRaw SynthVoice::oscillatorRaw (const char* wave, const char* octave, const char* semitone,
                                                     const char* fine, const char* level, const char* on) const
{
    return { raw (wave), raw (octave), raw (semitone), raw (fine), raw (level), raw (on) };
}

void SynthVoice::prepare (double sampleRate, int samplesPerBlock)
{
    maxCutoffHz = (float) (sampleRate * 0.45);

    const auto safeRate = std::max (sampleRate, 1.0);

    for (auto* osc : { &osc1, &osc2 })
    {
        osc->sampleRate = safeRate;
        osc->phase = 0.0f;
        osc->triangleState = 0.0f;
    }

    lfo.sampleRate = safeRate;
    lfo.phase = 0.0f;

    // The envelopes only take parameters that changed, so their rates must be recomputed for the
    // new sample rate here, or an unchanged setting would keep the old rate's timing.
    ampEnv.setSampleRate (sampleRate);
    filterEnv.setSampleRate (sampleRate);
    ampEnv.setParameters (ampParams);
    filterEnv.setParameters (filterEnvParams);

    filter.prepare ({ sampleRate, (juce::uint32) samplesPerBlock, (juce::uint32) numFilterStages });
    filter.reset();
}

void SynthVoice::updateBlockParameters()
{
    // A release runs at the rate it started with: juce::ADSR recomputes that rate from the sustain
    // level on every change, which would cut the tail dead (sustain 0) or stretch it for minutes
    // (a small sustain). New envelope values reach this voice at its next note.
    if (! releasing)
    {
        applyIfChanged (ampEnv, ampParams, ampRaw.load());
        applyIfChanged (filterEnv, filterEnvParams, filterEnvRaw.load());
    }

    using FilterType = juce::dsp::StateVariableTPTFilterType;
    filterTypeIndex = (int) filterTypeRaw.load();
    filter.setType (filterTypeIndex == 2 ? FilterType::highpass : FilterType::lowpass);

    // Both stages always carry the same resonance; the coefficients depend only on cutoff, resonance
    // and sample rate, so an unchanged resonance needs no new tangent.
    const auto resonance = resonanceRaw.load();

    if (! juce::exactlyEqual (resonance, filter.getResonance()))
        filter.setResonance (resonance);
}

bool SynthVoice::canPlaySound (juce::SynthesiserSound* sound)
{
    return dynamic_cast<SynthSound*> (sound) != nullptr;
}

void SynthVoice::startNote (int midiNoteNumber, float noteVelocity, juce::SynthesiserSound*, int currentPitchWheelPosition)
{
    noteFrequencyHz = (float) (440.0 * std::pow (2.0, (midiNoteNumber - 69) / 12.0));
    velocity = noteVelocity;
    pitchBendSemitones.store (wheelToSemitones (currentPitchWheelPosition), std::memory_order_relaxed);

    for (auto* osc : { &osc1, &osc2 })
    {
        osc->phase = 0.0f;
        osc->triangleState = 0.0f;
    }

    lfo.phase = 0.0f;

    filter.reset();
    ampEnv.reset();
    filterEnv.reset();

    releasing = false;
    updateBlockParameters();

    ampEnv.noteOn();
    filterEnv.noteOn();
}

void SynthVoice::stopNote (float, bool allowTailOff)
{
    if (allowTailOff)
    {
        ampEnv.noteOff();
        filterEnv.noteOff();
        releasing = true;
        return;
    }

    releasing = false;
    clearCurrentNote();
    ampEnv.reset();
    filterEnv.reset();
}

void SynthVoice::pitchWheelMoved (int newPitchWheelValue)
{
    pitchBendSemitones.store (wheelToSemitones (newPitchWheelValue), std::memory_order_relaxed);
}

void SynthVoice::controllerMoved (int controllerNumber, int newControllerValue)
{
    if (controllerNumber == 1)
        modWheelAmount.store (midiToAmount (newControllerValue), std::memory_order_relaxed);
    else if (controllerNumber == 7 || controllerNumber == 11)
        expressionAmount.store (midiToAmount (newControllerValue), std::memory_order_relaxed);
}

void SynthVoice::aftertouchChanged (int newAftertouchValue)
{
    aftertouchAmount.store (midiToAmount (newAftertouchValue), std::memory_order_relaxed);
}

void SynthVoice::channelPressureChanged (int newChannelPressureValue)
{
    aftertouchAmount.store (midiToAmount (newChannelPressureValue), std::memory_order_relaxed);
}

float SynthVoice::lfoRateFromParameters() const noexcept
{
    if (lfoSyncRaw.load() > 0.5f)
    {
        const auto beatsPerSecond = (float) (hostBpm.load (std::memory_order_relaxed) / 60.0);
        return beatsPerSecond * cyclesPerBeat ((int) std::nearbyint (lfoDivisionRaw.load()));
    }

    return lfoRateRaw.load();
}

float SynthVoice::lfoWaveValue() const noexcept
{
    switch (lfo.wave)
    {
        case 0:  return lfoSine (lfo.phase);
        case 1:  return 1.0f - 4.0f * std::abs (lfo.phase - 0.5f);
        case 2:  return lfo.phase < 0.5f ? 1.0f : -1.0f;
        default: return 0.0f;
    }
}

void SynthVoice::renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples)
{
    if (getCurrentlyPlayingNote() < 0)
        return;

    updateBlockParameters();

    osc1.waveform = (int) osc1Raw.wave.load();
    osc2.waveform = (int) osc2Raw.wave.load();
    lfo.wave = (int) lfoWaveRaw.load();
    lfo.rateHz = std::clamp (lfoRateFromParameters(), 0.01f, 40.0f);

    const auto osc1On = osc1Raw.on.load() > 0.5f;
    const auto osc2On = osc2Raw.on.load() > 0.5f;
    const auto osc1Level = osc1Raw.level.load();
    const auto osc2Level = osc2Raw.level.load();
    const auto noiseLevel = noiseLevelRaw.load();
    const auto depth = std::clamp (lfoAmountRaw.load() + modWheelAmount.load (std::memory_order_relaxed), 0.0f, 1.0f);
    const auto destination = (int) lfoDestinationRaw.load();
    const auto envAmount = envAmountRaw.load();
    const auto cutoff = cutoffRaw.load();
    const auto offset1 = osc1Raw.octave.load() * 12.0f + osc1Raw.semitone.load() + osc1Raw.fine.load() / 100.0f;
    const auto offset2 = osc2Raw.octave.load() * 12.0f + osc2Raw.semitone.load() + osc2Raw.fine.load() / 100.0f;

    const auto bend = pitchBendSemitones.load (std::memory_order_relaxed);
    const auto pressure = aftertouchAmount.load (std::memory_order_relaxed);
    const auto expression = expressionAmount.load (std::memory_order_relaxed);

    const auto lfoIncrement = lfo.rateHz / (float) lfo.sampleRate;
    const auto ceiling1 = (float) (0.45 * osc1.sampleRate);
    const auto ceiling2 = (float) (0.45 * osc2.sampleRate);
    const auto numChannels = outputBuffer.getNumChannels();

    PitchCache pitch1, pitch2;

    for (int i = 0; i < numSamples; ++i)
    {
        // At depth 0 (the default) the wave scales to nothing, so it is not evaluated; its phase
        // still runs, so a depth raised mid-note picks the cycle up where it would have been.
        const auto m = depth > 0.0f ? lfoWaveValue() * depth : 0.0f;
        lfo.phase += lfoIncrement;

        if (lfo.phase >= 1.0f)
            lfo.phase -= 1.0f;

        const auto x = bend + (destination == 0 ? 2.0f * m : 0.0f);
        osc1.frequency = pitch1.frequency (noteFrequencyHz, x + offset1, ceiling1);
        osc2.frequency = pitch2.frequency (noteFrequencyHz, x + offset2, ceiling2);

        auto s = 0.0f;

        if (osc1On)
            s += osc1.processSample() * osc1Level;

        if (osc2On)
            s += osc2.processSample() * osc2Level;

        if (noiseLevel > 0.0f)
            s += (2.0f * random.nextFloat() - 1.0f) * noiseLevel;

        s *= 0.55f;

        const auto e = filterEnv.getNextSample();
        auto c = pressure * 3500.0f + (e * envAmount * 10000.0f + cutoff);

        if (destination == 1)
            c += m * 4000.0f;

        c = c < 20.0f ? 20.0f : std::min (c, maxCutoffHz);

        // Both stages always share one cutoff, and their coefficients are a pure function of it
        // (resonance and sample rate update them on their own), so an unchanged cutoff needs no tangents.
        if (! juce::exactlyEqual (c, filter.getCutoffFrequency()))
            filter.setCutoffFrequency (c);

        auto y = filter.processSample (firstStage, s);

        if (filterTypeIndex == 0)
            y = filter.processSample (secondStage, y);

        auto a = ampEnv.getNextSample() * velocity * expression;

        if (destination == 2)
            a *= (1.0f - 0.5f * depth) + 0.5f * m;

        const auto out = y * a;

        for (int channel = 0; channel < numChannels; ++channel)
            outputBuffer.addSample (channel, startSample + i, out);
    }

    if (! ampEnv.isActive())
        clearCurrentNote();
}
