/*
 * Exercises the oscillator one sample at a time through processSample, after setting its public
 * fields directly. The tests cover the start value of each wave, the smoothed jumps of saw and
 * square, silence for unknown waveform codes, phase wrapping at a very low and a near-Nyquist
 * frequency, and the triangle's internal state against its limited output. They read phase and
 * triangleState after each call to check how the state moves.
 */
#include "processor/Oscillator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
// Builds an oscillator at 44100 Hz with only waveform, frequency and phase set, so each test
// starts from a known phase and keeps its other state as constructed.
Oscillator makeOscillator (int waveform, float frequency, float phase = 0.0f)
{
    Oscillator osc;
    osc.sampleRate = 44100.0;
    osc.frequency = frequency;
    osc.phase = phase;
    osc.waveform = waveform;
    return osc;
}

// Phase step per sample, for example 2000 / 44100 ≈ 0.0454, or 0.45 for the fast case below.
float dtOf (const Oscillator& osc) { return osc.frequency / (float) osc.sampleRate; }
} // namespace

TEST (Oscillator, EveryWaveStartsAtZero)
{
    for (int waveform : { 0, 2, 3 })
    {
        auto osc = makeOscillator (waveform, 440.0f);
        EXPECT_NEAR (osc.processSample(), 0.0f, 1.0e-6f) << "waveform " << waveform;
    }
}

TEST (Oscillator, JumpsAreSpreadOverTheSamplesAroundThem)
{
    const float frequency = 2000.0f;
    // A high frequency makes dt large (about 0.045), so the corrected samples on either side of
    // each jump differ clearly from ±1 and from 0.
    const float dt = frequency / 44100.0f;

    // Saw: just before the wrap it is already falling toward 0 from above; just after, it comes up from below.
    auto saw = makeOscillator (2, frequency, 1.0f - 0.5f * dt);
    const auto beforeWrap = saw.processSample();
    const auto afterWrap = saw.processSample();
    EXPECT_GT (beforeWrap, 0.0f);
    EXPECT_LT (beforeWrap, 0.9f);
    EXPECT_LT (afterWrap, 0.0f);
    EXPECT_GT (afterWrap, -0.9f);

    // Square: the same around its rising edge at 0 and its falling edge at 0.5.
    auto squareRising = makeOscillator (3, frequency, 1.0f - 0.5f * dt);
    const auto beforeRise = squareRising.processSample();
    const auto afterRise = squareRising.processSample();
    EXPECT_LT (beforeRise, 0.0f);
    EXPECT_GT (beforeRise, -0.9f);
    EXPECT_GT (afterRise, 0.0f);
    EXPECT_LT (afterRise, 0.9f);

    // The falling edge sits at phase 0.5, so the start point is half a step before it.
    auto squareFalling = makeOscillator (3, frequency, 0.5f - 0.5f * dt);
    const auto beforeFall = squareFalling.processSample();
    const auto afterFall = squareFalling.processSample();
    EXPECT_GT (beforeFall, 0.0f);
    EXPECT_LT (beforeFall, 0.9f);
    EXPECT_LT (afterFall, 0.0f);
    EXPECT_GT (afterFall, -0.9f);

    // Exactly on the falling edge the naive value is already -1 and the correction meets it halfway.
    auto squareAtEdge = makeOscillator (3, frequency, 0.5f);
    // With the phase exactly at 0.5 the first sample lands on the edge itself, and the expected
    // value there is 0.
    EXPECT_NEAR (squareAtEdge.processSample(), 0.0f, 1.0e-6f);

    // Away from the jumps nothing is corrected.
    auto plainSaw = makeOscillator (2, frequency, 0.25f);
    // At phase 0.25 the saw gives exactly -0.5, which matches 2·phase − 1 with no correction
    // added.
    EXPECT_FLOAT_EQ (plainSaw.processSample(), -0.5f);
}

TEST (Oscillator, UnknownWaveformIsSilentButKeepsTime)
{
    for (int waveform : { 4, -1 })
    {
        auto osc = makeOscillator (waveform, 441.0f);

        // ASSERT stops at the first non-zero sample instead of flooding the output with 150
        // failures.
        for (int i = 0; i < 150; ++i)
            ASSERT_EQ (osc.processSample(), 0.0f) << "waveform " << waveform;

        // 441 / 44100 = 0.01 per sample, so 150 samples advance 1.5 cycles and leave the phase at
        // 0.5.
        EXPECT_NEAR (osc.phase, 0.5f, 1.0e-4f) << "150 samples of 441 Hz at 44100 Hz are one and a half cycles";
    }
}

TEST (Oscillator, PhaseWrapsOncePerCycleAtBothFrequencyLimits)
{
    auto slow = makeOscillator (2, 1.0f);
    int wrapsAt = -1;

    // The limit of 44200 leaves room past the expected 44100 samples, and the loop ends at the
    // first wrap it sees.
    for (int i = 1; i <= 44200 && wrapsAt < 0; ++i)
    {
        const auto before = slow.phase;
        slow.processSample();

        // A wrap shows as the phase getting smaller than it was before the sample.
        if (slow.phase < before)
            wrapsAt = i;
    }

    EXPECT_NEAR (wrapsAt, 44100, 44) << "single-precision steps of 1/44100 may drift by a few in ten thousand";

    // At 0.45 × 44100 Hz the step is 0.45 per sample, just under half a cycle.
    auto fast = makeOscillator (2, 0.45f * 44100.0f);
    EXPECT_NEAR (dtOf (fast), 0.45f, 1.0e-6f);
    int lastWrap = 0;

    for (int i = 1; i <= 1000; ++i)
    {
        const auto before = fast.phase;
        const auto value = fast.processSample();
        ASSERT_TRUE (std::isfinite (value));
        ASSERT_GE (fast.phase, 0.0f);
        // Even at this large step the phase must stay inside [0, 1) after every sample.
        ASSERT_LT (fast.phase, 1.0f);

        if (fast.phase < before)
        {
            if (lastWrap > 0)
            {
                // With 0.45 per sample a cycle takes about 2.22 samples, so consecutive wraps are
                // 2 or 3 samples apart.
                ASSERT_TRUE (i - lastWrap == 2 || i - lastWrap == 3) << "wrap gap " << i - lastWrap;
            }

            lastWrap = i;
        }
    }
}

TEST (Oscillator, TriangleOvershootsInsideAndSettlesByFrequency)
{
    struct Case
    {
        float frequency;
        float settledPeak;
    };

    // The settled peak falls as the frequency drops, from 0.99 at 440 Hz down to 0.36 at 20 Hz.
    for (const auto& c : { Case { 440.0f, 0.99f }, Case { 110.0f, 0.92f }, Case { 20.0f, 0.36f } })
    {
        auto osc = makeOscillator (1, c.frequency);
        // Rounded cycle length in samples, for example 44100 / 440 ≈ 100.2 → 100 and 44100 / 110 ≈
        // 400.9 → 401.
        const auto samplesPerCycle = (int) std::lround (44100.0f / c.frequency);

        float firstCycleStatePeak = 0.0f, firstCycleOutputPeak = 0.0f;

        for (int i = 0; i < samplesPerCycle; ++i)
        {
            firstCycleOutputPeak = std::max (firstCycleOutputPeak, osc.processSample());
            firstCycleStatePeak = std::max (firstCycleStatePeak, osc.triangleState);
        }

        // Only the 440 Hz case checks the first-cycle overshoot: the state peaks near 1.74 while
        // the output is held at exactly 1.
        if (c.frequency > 400.0f)
        {
            EXPECT_NEAR (firstCycleStatePeak, 1.74f, 0.03f);
            EXPECT_EQ (firstCycleOutputPeak, 1.0f) << "the output is limited while the state overshoots";
        }

        // Twenty further cycles let the wave settle before its peaks are measured.
        for (int i = 0; i < 20 * samplesPerCycle; ++i)
            osc.processSample();

        // Starting values outside [-1, 1] mean the first sample always replaces them.
        float high = -2.0f, low = 2.0f;

        for (int i = 0; i < samplesPerCycle; ++i)
        {
            const auto value = osc.processSample();
            high = std::max (high, value);
            low = std::min (low, value);
        }

        EXPECT_NEAR (high, c.settledPeak, 0.015f) << c.frequency << " Hz";
        EXPECT_NEAR (low, -c.settledPeak, 0.015f) << c.frequency << " Hz";
    }
}
