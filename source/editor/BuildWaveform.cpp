/*
 * Computes the BUILD view's waveform from parameter values alone. ParameterSource fetches the
 * raw-value pointers once at construction, and read() turns their current values into a Settings
 * snapshot, folding octave, semitone and fine tuning into one frequency ratio per oscillator.
 * pointAt then evaluates each oscillator that is on, plus the fixed noise pattern, at a position t
 * across the view, and returns both oscillator values and their scaled, clipped sum. Settings
 * compare field by field, so two snapshots are equal only when every value matches exactly.
 */
#include "BuildWaveform.h"

#include "processor/ParameterLayout.h"

#include <algorithm>
#include <cmath>

namespace BuildWaveform
{
    namespace
    {
        constexpr double twoPi = juce::MathConstants<double>::twoPi;
        // An untuned oscillator shows two cycles across the view; a ratio of 2 (one octave up)
        // shows four.
        constexpr double cyclesAcrossWidth = 2.0;

        // The fractional part of the cycle count is the phase, e.g. ratio 1.5 at t = 0.5 gives 1.5
        // cycles and phase 0.5. An oscillator that is off gives 0 whatever its level.
        float oscillatorValue (const Oscillator& oscillator, double t) noexcept
        {
            if (! oscillator.on)
                return 0.0f;

            const auto cycles = cyclesAcrossWidth * oscillator.ratio * t;
            return oscillator.level * shape (oscillator.wave, cycles - std::floor (cycles));
        }

        const std::atomic<float>* rawPointer (const juce::AudioProcessorValueTreeState& apvts, const char* id)
        {
            return apvts.getRawParameterValue (id);
        }
    }

    bool Settings::operator== (const Settings& other) const noexcept
    {
        // Exact float equality: any change to a value, however small, makes the snapshots differ.
        for (size_t k = 0; k < oscillators.size(); ++k)
        {
            const auto& a = oscillators[k];
            const auto& b = other.oscillators[k];

            if (a.on != b.on || ! juce::exactlyEqual (a.level, b.level) || a.wave != b.wave
                || ! juce::exactlyEqual (a.ratio, b.ratio))
                return false;
        }

        return juce::exactlyEqual (noise, other.noise);
    }

    float shape (int wave, double phase) noexcept
    {
        switch (wave)
        {
            case 0:  return (float) std::sin (twoPi * phase);
            // Triangle: -1 at phase 0 and 1, +1 at phase 0.5. The saw below rises from -1 to +1,
            // and the square is +1 for the first half.
            case 1:  return (float) (1.0 - 4.0 * std::abs (phase - 0.5));
            case 2:  return (float) (2.0 * phase - 1.0);
            case 3:  return phase < 0.5 ? 1.0f : -1.0f;
            default: return 0.0f;
        }
    }

    float noisePattern (double t) noexcept
    {
        // A product of two sines, so it stays within -1..1 and depends only on t: every call gives
        // the same pattern.
        return (float) (std::sin (twoPi * (97.0 * t + 0.13)) * std::sin (twoPi * (31.0 * t + 0.31)));
    }

    Point pointAt (const Settings& settings, double t) noexcept
    {
        Point point;
        point.osc1 = oscillatorValue (settings.oscillators[0], t);
        point.osc2 = oscillatorValue (settings.oscillators[1], t);
        const auto noise = settings.noise * noisePattern (t);
        // For example, both oscillators at full level and in phase with no noise: 0.75 x 2 = 1.5,
        // clamped to 1.
        point.sum = std::clamp (sumScale * (point.osc1 + point.osc2 + noise), -1.0f, 1.0f);
        return point;
    }

    float rawValue (const std::atomic<float>* value) noexcept
    {
        return value != nullptr ? value->load (std::memory_order_relaxed) : 0.0f;
    }

    ParameterSource::ParameterSource (const juce::AudioProcessorValueTreeState& apvts)
        : oscillators { { { rawPointer (apvts, ID::osc1On), rawPointer (apvts, ID::osc1Level), rawPointer (apvts, ID::osc1Wave),
                            rawPointer (apvts, ID::osc1Octave), rawPointer (apvts, ID::osc1Semitone), rawPointer (apvts, ID::osc1Fine) },
                          { rawPointer (apvts, ID::osc2On), rawPointer (apvts, ID::osc2Level), rawPointer (apvts, ID::osc2Wave),
                            rawPointer (apvts, ID::osc2Octave), rawPointer (apvts, ID::osc2Semitone), rawPointer (apvts, ID::osc2Fine) } } },
          noise (rawPointer (apvts, ID::noiseLevel))
    {
    }

    Settings ParameterSource::read() const noexcept
    {
        Settings settings;

        for (size_t k = 0; k < oscillators.size(); ++k)
        {
            const auto& values = oscillators[k];
            auto& oscillator = settings.oscillators[k];
            // A switch counts as on above 0.5; the wave index is rounded to the nearest whole
            // number.
            oscillator.on = rawValue (values.on) > 0.5f;
            oscillator.level = rawValue (values.level);
            oscillator.wave = (int) std::lround (rawValue (values.wave));

            // Octave 1, semitone -5, fine 50 gives 12 - 5 + 0.5 = 7.5 semitones, so a ratio of
            // 2^(7.5 / 12), about 1.54.
            const auto semitones = 12.0 * rawValue (values.octave) + rawValue (values.semitone) + rawValue (values.fine) / 100.0;
            oscillator.ratio = std::pow (2.0, semitones / 12.0);
        }

        settings.noise = rawValue (noise);
        return settings;
    }
}
