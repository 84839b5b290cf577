/*
 * Tests the spectrum analyser's mapping from magnitude to level, its update step and its mapping
 * from display points to bins. The update tests call SpectrumAnalysis::update through a rig that
 * owns every buffer, so each call reads snapshot and blends into smoothed, which carries over from
 * call to call.
 */
#include "VisualLabGeometry.h"
#include "editor/SpectrumAnalysis.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <utility>

using VisualLabGeometry::sineAtBin;

TEST (SpectrumAnalysis, LevelMapsMagnitudeOver1024OntoMinus80To0Decibels)
{
    // Each pair is a magnitude and its level: magnitude/1024 in dB, mapped from -80..0 dB onto
    // 0..1, so 1024*0.01 (-40 dB) gives 0.5. Zero, negative and NaN magnitudes read 0.
    const std::pair<float, float> cases[] = {
        { 0.0f, 0.0f },
        { -5.0f, 0.0f },
        { std::nanf (""), 0.0f },
        { 1024.0f * 1.0e-5f, 0.0f },    // -100 dB: below the floor
        { 1024.0f * 1.0e-4f, 0.0f },    // -80 dB
        { 1024.0f * 0.01f, 0.5f },      // -40 dB
        { 1024.0f, 1.0f },              // 0 dB
        { 4096.0f, 1.0f },              // above 0 dB is held at 1
    };

    for (auto [magnitude, level] : cases)
        EXPECT_NEAR (SpectrumAnalysis::levelFromMagnitude (magnitude), level, 1.0e-5f) << magnitude;
}

struct SpectrumRig
{
    void update() { SpectrumAnalysis::update (snapshot.data(), fftData.data(), smoothed.data(), fft, window); }

    std::array<float, SpectrumAnalysis::fftSize> snapshot {};
    // Twice fftSize, as JUCE's frequency-only transform works in place over 2*fftSize floats.
    std::array<float, 2 * SpectrumAnalysis::fftSize> fftData {};
    std::array<float, SpectrumAnalysis::numBins> smoothed {};
    juce::dsp::FFT fft { SpectrumAnalysis::fftOrder };
    juce::dsp::WindowingFunction<float> window { (size_t) SpectrumAnalysis::fftSize, juce::dsp::WindowingFunction<float>::hann, true };
};

TEST (SpectrumAnalysis, FullScaleSineOnBin64ReadsAbout0DecibelsAndSmoothsTowardsIt)
{
    SpectrumRig rig;
    for (int i = 0; i < SpectrumAnalysis::fftSize; ++i)
        rig.snapshot[(size_t) i] = sineAtBin (i, 64);

    rig.update();
    // From 0 with a bin level of 1, one update gives 0.45: each update keeps 0.55 of the old
    // level.
    EXPECT_NEAR (rig.smoothed[64], 0.45f, 1.0e-3f);
    EXPECT_LT (rig.smoothed[40], 0.1f);       // far from the sine: no energy above the floor

    // Nine more make ten updates, so the gap to 1 is 0.55^10.
    for (int n = 1; n < 10; ++n)
        rig.update();
    EXPECT_NEAR (rig.smoothed[64], 1.0f - std::pow (0.55f, 10.0f), 1.0e-3f);   // 0.99747
}

TEST (SpectrumAnalysis, SilenceDecaysEveryLevelBy055PerUpdate)
{
    SpectrumRig rig;
    for (int k = 0; k < SpectrumAnalysis::numBins; ++k)
        rig.smoothed[(size_t) k] = (float) k / SpectrumAnalysis::numBins;
    const auto before = rig.smoothed;

    rig.update();
    for (int k = 0; k < SpectrumAnalysis::numBins; ++k)
        ASSERT_FLOAT_EQ (rig.smoothed[(size_t) k], 0.55f * before[(size_t) k]) << k;
}

TEST (SpectrumAnalysis, QuadraticBinMapSkipsTheMeanAndEndsOnBin1023)
{
    // Points below 20 all give bin 1, and past point 255 each point steps more than one bin.
    const std::pair<int, int> pointToBin[] = { { 0, 1 }, { 19, 1 }, { 20, 2 }, { 255, 255 }, { 256, 257 }, { 511, 1023 } };
    for (auto [point, bin] : pointToBin)
        EXPECT_EQ (SpectrumAnalysis::binForPoint (point), bin) << point;
}
