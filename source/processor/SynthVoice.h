#pragma once

#include "Envelope.h"
#include "Filter.h"
#include "LFO.h"
#include "Oscillator.h"
#include "ParameterLayout.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

/** The synthesiser's one sound: it applies to every note on every channel. */
class SynthSound : public juce::SynthesiserSound
{
public:
    bool appliesToNote (int) override { return true; }
    bool appliesToChannel (int) override { return true; }
};

/** One voice: two oscillators and noise through a state-variable filter with its own envelope,
    key pressure and LFO modulation, shaped by an amplitude envelope. */
class SynthVoice : public juce::SynthesiserVoice
{
public:
    explicit SynthVoice (juce::AudioProcessorValueTreeState& apvts);

    void prepare (double sampleRate, int samplesPerBlock);
    void updateBlockParameters();

    bool canPlaySound (juce::SynthesiserSound* sound) override;
    void startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound* sound, int currentPitchWheelPosition) override;
    void stopNote (float velocity, bool allowTailOff) override;
    void pitchWheelMoved (int newPitchWheelValue) override;
    void controllerMoved (int controllerNumber, int newControllerValue) override;
    void aftertouchChanged (int newAftertouchValue) override;
    void channelPressureChanged (int newChannelPressureValue) override;
    void renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples) override;
    using juce::SynthesiserVoice::renderNextBlock;

    // Performance state and tempo: written by the processor on the audio thread before each render
    // and by panic on the message thread, so they are atomics (relaxed is enough: no ordering is implied).
    std::atomic<float> pitchBendSemitones { 0.0f };
    std::atomic<float> modWheelAmount { 0.0f };
    std::atomic<float> expressionAmount { 1.0f };
    std::atomic<float> aftertouchAmount { 0.0f };
    std::atomic<double> hostBpm { 120.0 };

    float getMaxCutoffHz() const noexcept { return maxCutoffHz; }

private:
    /** A parameter's raw value, looked up once at construction; null when no parameter has the identifier. */
    struct RawParameter
    {
        std::atomic<float>* value = nullptr;
        float load() const noexcept { return value != nullptr ? value->load (std::memory_order_relaxed) : 0.0f; }
    };

    RawParameter raw (const char* id) const;

    struct OscillatorRaw
    {
        RawParameter wave, octave, semitone, fine, level, on;
    };

    struct EnvelopeRaw
    {
        RawParameter attack, decay, sustain, release;
        Envelope::Parameters load() const noexcept { return { attack.load(), decay.load(), sustain.load(), release.load() }; }
    };

    OscillatorRaw oscillatorRaw (const char* wave, const char* octave, const char* semitone,
                                 const char* fine, const char* level, const char* on) const;
    float lfoRateFromParameters() const noexcept;
    float lfoWaveValue() const noexcept;

    juce::AudioProcessorValueTreeState& apvts;
    Oscillator osc1, osc2;
    LFO lfo;
    Envelope ampEnv;
    Envelope::Parameters ampParams { 0.1f, 0.1f, 1.0f, 0.1f };
    Envelope filterEnv;
    Envelope::Parameters filterEnvParams { 0.1f, 0.1f, 1.0f, 0.1f };
    // The two filter stages always share cutoff and resonance, so they share one set of coefficients
    // (one tangent per sample instead of two): channel 0 holds the first stage's state, channel 1 the
    // second's. The second stage runs only for "Low-pass 24 dB", where both stages are low-pass.
    static constexpr int numFilterStages = 2, firstStage = 0, secondStage = 1;
    Filter filter;
    int filterTypeIndex = 0;
    bool releasing = false;  // between a note-off with tail and the next note
    juce::Random random;
    float noteFrequencyHz = 440.0f;
    float velocity = 0.0f;
    float maxCutoffHz = 20000.0f;

    // Raw-value pointers, looked up once here so rendering never searches by identifier.
    const OscillatorRaw osc1Raw = oscillatorRaw (ID::osc1Wave, ID::osc1Octave, ID::osc1Semitone, ID::osc1Fine, ID::osc1Level, ID::osc1On);
    const OscillatorRaw osc2Raw = oscillatorRaw (ID::osc2Wave, ID::osc2Octave, ID::osc2Semitone, ID::osc2Fine, ID::osc2Level, ID::osc2On);
    const EnvelopeRaw ampRaw { raw (ID::ampAttack), raw (ID::ampDecay), raw (ID::ampSustain), raw (ID::ampRelease) };
    const EnvelopeRaw filterEnvRaw { raw (ID::fenvAttack), raw (ID::fenvDecay), raw (ID::fenvSustain), raw (ID::fenvRelease) };
    const RawParameter noiseLevelRaw = raw (ID::noiseLevel);
    const RawParameter filterTypeRaw = raw (ID::filterType);
    const RawParameter cutoffRaw = raw (ID::filterCutoff);
    const RawParameter resonanceRaw = raw (ID::filterResonance);
    const RawParameter envAmountRaw = raw (ID::filterEnvAmount);
    const RawParameter lfoWaveRaw = raw (ID::lfoWave);
    const RawParameter lfoRateRaw = raw (ID::lfoRate);
    const RawParameter lfoSyncRaw = raw (ID::lfoSync);
    const RawParameter lfoDivisionRaw = raw (ID::lfoDivision);
    const RawParameter lfoAmountRaw = raw (ID::lfoAmount);
    const RawParameter lfoDestinationRaw = raw (ID::lfoDestination);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SynthVoice)
};
