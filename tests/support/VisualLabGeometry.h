#pragma once

// What the visual lab's tests share: where the lab draws its traces, and a test signal for them.

#include "editor/SpectrumAnalysis.h"

#include <cmath>

namespace VisualLabGeometry
{
// The trace area of a lab at 1464 x 300: (30, 66, 1404, 202).
inline constexpr int traceLeft = 30;
inline constexpr int traceTop = 66;
inline constexpr int traceWidth = 1404;
inline constexpr int traceHeight = 202;
inline constexpr float traceCentre = traceTop + 0.5f * traceHeight;

/** Sample `index` of a full-scale sine that falls exactly on FFT bin `bin`. */
inline float sineAtBin (int index, int bin)
{
    return (float) std::sin (juce::MathConstants<double>::twoPi * bin * index / SpectrumAnalysis::fftSize);
}
} // namespace VisualLabGeometry
