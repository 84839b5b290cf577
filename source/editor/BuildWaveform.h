#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

/** The "BUILD" view's maths: the waveform that the two oscillators and the noise build, computed
    from the parameter values alone, with no audio. */
namespace BuildWaveform
{
    constexpr int numPoints = 640;
    constexpr float sumScale = 0.75f;

    struct Oscillator
    {
        bool on = false;
        float level = 0.0f;
        int wave = 0;           // 0 sine, 1 triangle, 2 saw, 3 square; any other index draws nothing
        double ratio = 1.0;     // frequency relative to the untuned oscillator
    };

    struct Settings
    {
        std::array<Oscillator, 2> oscillators;
        float noise = 0.0f;

        bool operator== (const Settings& other) const noexcept;
        bool operator!= (const Settings& other) const noexcept { return ! operator== (other); }
    };

    /** One column of the view: each oscillator's own value and their scaled, clipped sum. */
    struct Point
    {
        float osc1 = 0.0f;
        float osc2 = 0.0f;
        float sum = 0.0f;
    };

    /** One cycle of the given wave at phase 0..1. */
    float shape (int wave, double phase) noexcept;

    /** The fixed, repeatable noise pattern at position t (0..1), before its level. */
    float noisePattern (double t) noexcept;

    /** The view's values at position t, 0 at the left edge and 1 at the right. */
    Point pointAt (const Settings& settings, double t) noexcept;

    /** Reads the 13 parameters the view is built from through the parameter state's raw values.
        The raw-value pointers are fetched once; an identifier that names no parameter has none
        and reads as 0 (an oscillator then counts as off, its tuning as untuned). */
    class ParameterSource
    {
    public:
        explicit ParameterSource (const juce::AudioProcessorValueTreeState& apvts);

        Settings read() const noexcept;

    private:
        struct OscillatorValues
        {
            const std::atomic<float>* on;
            const std::atomic<float>* level;
            const std::atomic<float>* wave;
            const std::atomic<float>* octave;
            const std::atomic<float>* semitone;
            const std::atomic<float>* fine;
        };

        std::array<OscillatorValues, 2> oscillators;
        const std::atomic<float>* noise;
    };

    /** A parameter's plain value through its raw-value pointer, or 0 when there is none. */
    float rawValue (const std::atomic<float>* value) noexcept;
}
