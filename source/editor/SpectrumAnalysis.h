#pragma once

#include <juce_dsp/juce_dsp.h>

/** The visual lab's spectrum maths: the level of one FFT bin on a -80..0 dB scale, the smoothing
    of those levels from one paint to the next, and the quadratic map from path points to bins.
    Works on storage owned by the caller, so nothing here allocates. */
namespace SpectrumAnalysis
{
    constexpr int fftOrder = 11;
    constexpr int fftSize = 1 << fftOrder;          // 2048 points in, one snapshot
    constexpr int numBins = fftSize / 2;            // bins 0 to 1023 are shown
    constexpr int numPathPoints = 512;
    constexpr float floorDecibels = -80.0f;
    constexpr float keepFactor = 0.55f;             // share of the old level kept at each update
    constexpr float newFactor = 0.45f;

    /** Level 0..1 of one bin from its FFT magnitude: the magnitude over 1024 in decibels, -80 dB
        and below (and no energy at all) as 0, 0 dB and above as 1. */
    float levelFromMagnitude (float magnitude) noexcept;

    /** One smoothing step: windows `snapshot` (fftSize values) into `fftData` (2 * fftSize values),
        transforms it to magnitudes and blends each bin's level into `smoothed` (numBins values). */
    void update (const float* snapshot, float* fftData, float* smoothed,
                 const juce::dsp::FFT& forwardFFT, const juce::dsp::WindowingFunction<float>& window) noexcept;

    /** The bin that path point j (0 to numPathPoints - 1) shows: round(1023 t^2) for t = j / 511,
        held to 1..1023 so the mean (bin 0) is never drawn. */
    int binForPoint (int pointIndex) noexcept;
}
