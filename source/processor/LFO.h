#pragma once

#include <algorithm>
#include <cmath>

/** The voice's low-frequency oscillator; the voice steps it inline. */
struct LFO
{
    double sampleRate = 44100.0;
    float rateHz = 5.0f;   // always within 0.01 .. 40 once the voice has set it
    float phase = 0.0f;    // 0 <= phase < 1
    int wave = 0;          // 0 sine, 1 triangle, 2 square; anything else gives 0
};

/** sin (2 pi phase) for the LFO: inline, with no call and no general range reduction, and within
    1e-6 of the exact sine over 0 <= phase < 1 (the LFO only scales modulation depths, so this is far
    below anything audible).
    The phase is folded onto a quarter wave without rounding (every step is exact in floating point),
    and a 7th-order odd polynomial fitted for the smallest largest error covers that quarter. */
inline float lfoSine (float phase) noexcept
{
    // Only a sample rate of 40 Hz or less lets the phase leave its cycle; keep even that correct.
    if (! (phase >= 0.0f && phase < 1.0f))
        return std::sin (6.28318548f * phase);

    const auto firstHalf = phase < 0.5f;
    const auto inHalf = firstHalf ? phase : phase - 0.5f;
    const auto t = 4.0f * std::min (inHalf, 0.5f - inHalf);  // 0 .. 1 for 0 .. a quarter cycle
    const auto t2 = t * t;
    const auto s = t * (1.5707910f + t2 * (-0.64589285f + t2 * (0.079434345f + t2 * -0.0043330953f)));
    return firstHalf ? s : -s;
}
