/*
 * Turns a sample snapshot into smoothed per-bin levels and maps display points to bins. update
 * windows and transforms the snapshot, then feeds each bin's magnitude through levelFromMagnitude
 * into the running levels. binForPoint is independent of both.
 */
#include "SpectrumAnalysis.h"

#include <algorithm>
#include <cmath>

namespace SpectrumAnalysis
{
    float levelFromMagnitude (float magnitude) noexcept
    {
        // For example, a magnitude of 1024 gives m = 1, which is 0 dB and level 1. A magnitude of
        // 10.24 gives −40 dB, which is level 0.5.
        const auto m = magnitude / (float) numBins;

        // Written so that a NaN magnitude also counts as no energy.
        if (! (m > 0.0f))
            return 0.0f;

        const auto decibels = std::max (20.0f * std::log10 (m), floorDecibels);
        return std::clamp ((decibels - floorDecibels) / -floorDecibels, 0.0f, 1.0f);
    }

    void update (const float* snapshot, float* fftData, float* smoothed,
                 const juce::dsp::FFT& forwardFFT, const juce::dsp::WindowingFunction<float>& window) noexcept
    {
        std::copy (snapshot, snapshot + fftSize, fftData);
        // The frequency-only transform works in a buffer of 2 * fftSize values, so the upper half
        // is cleared before each transform.
        std::fill (fftData + fftSize, fftData + 2 * fftSize, 0.0f);
        window.multiplyWithWindowingTable (fftData, (size_t) fftSize);
        forwardFFT.performFrequencyOnlyForwardTransform (fftData, false);

        // Each update moves a level 45% of the way toward the new value. A bin that jumps from 0
        // to a steady 1 reads 0.45, then 0.6975.
        for (int k = 0; k < numBins; ++k)
            smoothed[k] = keepFactor * smoothed[k] + newFactor * levelFromMagnitude (fftData[k]);
    }

    int binForPoint (int pointIndex) noexcept
    {
        const auto t = (double) pointIndex / (double) (numPathPoints - 1);
        // For example, point 256 gives t ≈ 0.501 and 1023 × 0.251 ≈ 256.75, which rounds to bin
        // 257. Point 0 gives bin 0, which the clamp below raises to 1.
        const auto bin = (int) std::lround ((double) (numBins - 1) * t * t);
        return std::clamp (bin, 1, numBins - 1);
    }
}
