/*
 * Drives the hosted plug-in with timed MIDI events through render and measures the sound it makes:
 * silence, pitch, channel equality, peak level, how many notes sound, mono cutting, pitch bend,
 * vibrato depth and controller gain. Each render call within one test continues the same instance,
 * so notes held in an earlier call still sound in the next, which the mono and expression tests
 * rely on. Most measurements use the Steady window, after the envelope has settled, so the attack
 * does not skew level or frequency.
 */
#include "HostedPlugin.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace hosttest;

// The hosted plug-in's fixture, named for this file: its tests are listed under that name.
using HostAudioTest = HostedPluginTest;

namespace
{
// The volume test expects sound in the first half of this span and exact silence after all of it.
constexpr int rampSamples = 960;  // the master gain's 20 ms at 48 kHz

struct Steady
{
    // Past the attack and the decay into the sustain of the Init Patch.
    static constexpr int start = 40 * blockSize;
    static constexpr int length = 32 * blockSize;
    // 40 + 32 = 72 blocks, so rendering Steady::blocks ends exactly at the end of the measured
    // window.
    static constexpr int blocks = start / blockSize + length / blockSize;
};
} // namespace

TEST_F (HostAudioTest, SilentWithoutNotes)
{
    const auto audio = render (40);
    // Exact silence over all 40 blocks, not just a low level.
    EXPECT_TRUE (isSilent (audio, 0, audio.getNumSamples()));
}

struct PitchCase
{
    int note;
    double hertz;
};

class HostAudioPitchTest : public HostedPluginTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P (HostAudioPitchTest, InitPatchNoteSoundsAtItsPitch)
{
    const auto audio = render (Steady::blocks, { noteOn (0, GetParam().note) });

    ASSERT_GT (rmsLevel (audio, Steady::start, Steady::length), 0.01);
    // The tolerance is 0.1 % of the target, e.g. ±0.44 Hz at 440 Hz.
    EXPECT_NEAR (measureFrequency (audio, Steady::start, Steady::length), GetParam().hertz, GetParam().hertz * 0.001);
}

// Note 69 is A at 440 Hz and 81 is one octave above it; the cases are named Note69 and Note81.
INSTANTIATE_TEST_SUITE_P (ConcertPitch, HostAudioPitchTest, ::testing::Values (PitchCase { 69, 440.0 }, PitchCase { 81, 880.0 }),
                          [] (const auto& caseInfo) { return "Note" + std::to_string (caseInfo.param.note); });

TEST_F (HostAudioTest, LeftAndRightAreIdentical)
{
    // Three notes at different offsets and velocities; every sample is compared exactly, so any
    // difference between channels fails.
    const auto audio = render (Steady::blocks, { noteOn (0, 57), noteOn (100, 64), noteOn (1000, 69, 127) });

    ASSERT_GT (rmsLevel (audio, 0, audio.getNumSamples()), 0.01);
    for (int i = 0; i < audio.getNumSamples(); ++i)
        ASSERT_EQ (audio.getSample (0, i), audio.getSample (1, i)) << "sample " << i;
}

TEST_F (HostAudioTest, EightLoudVoicesAtFullVolumeStayBelowTheSaturationCeiling)
{
    setParameter ("master.volume", 1.0f);

    std::vector<TimedMidi> chord;
    // Eight notes at velocity 127, all starting on sample 0.
    for (auto note : { 36, 43, 48, 52, 55, 60, 64, 67 })
        chord.push_back (noteOn (0, note, 127));

    const auto audio = render (Steady::blocks, chord);
    const auto peak = peakLevel (audio, 0, audio.getNumSamples());

    EXPECT_GT (peak, 0.7f) << "the chord should drive the saturation hard";
    // The peak must land between 0.7 and 0.85: loud enough to be saturating, yet under the
    // ceiling.
    EXPECT_LT (peak, 0.85f);
}

TEST_F (HostAudioTest, MasterVolumeZeroIsExactSilenceAfterTheRamp)
{
    const auto before = render (20, { noteOn (0, 60, 127), noteOn (0, 64, 127) });
    // The last block of the first render proves both notes were sounding before the volume change.
    ASSERT_GT (rmsLevel (before, 19 * blockSize, blockSize), 0.01);

    setParameter ("master.volume", 0.0f);
    // The notes are still held; only the volume parameter has changed.
    const auto after = render (20);

    EXPECT_FALSE (isSilent (after, 0, rampSamples / 2)) << "the volume should ramp down, not jump";
    // From sample 960 to the end, every sample must be exactly zero.
    EXPECT_TRUE (isSilent (after, rampSamples, after.getNumSamples() - rampSamples));
}

TEST_F (HostAudioTest, NineHeldNotesSoundEightPitches)
{
    // Within one octave, so no note's harmonics land on another's fundamental; soft, so the
    // saturation adds little intermodulation.
    setParameter ("master.volume", 0.1f);

    std::vector<TimedMidi> notes;
    for (int i = 0; i < 9; ++i)
        notes.push_back (noteOn (i * blockSize, 60 + i, 64));

    const auto audio = render (Steady::blocks, notes);

    std::vector<double> levels;
    for (int i = 0; i < 9; ++i)
        levels.push_back (toneLevel (audio, Steady::start, Steady::length, noteFrequency (60 + i)));

    const auto loudest = *std::max_element (levels.begin(), levels.end());
    ASSERT_GT (loudest, 0.001);
    const auto sounding = std::count_if (levels.begin(), levels.end(), [&] (double level) { return level > 0.1 * loudest; });
    // A pitch counts as sounding above 10 % of the loudest; exactly eight of the nine must pass.
    EXPECT_EQ (sounding, 8);
}

struct MonoCase
{
    int secondChannel;
    bool cutsFirstNote;
};

class HostAudioMonoModeTest : public HostedPluginTest, public ::testing::WithParamInterface<MonoCase> {};

TEST_P (HostAudioMonoModeTest, NewNoteCutsOnlyItsOwnChannelAtBlockStart)
{
    setParameter ("voice.mode", 1.0f);
    // The mode's displayed text is checked first, so a wrong parameter mapping fails here rather
    // than in the audio checks.
    ASSERT_EQ (parameterText ("voice.mode"), "Mono");

    constexpr int noteOnAt = 256;
    const auto held = render (20, { noteOn (0, 60, 100, 1) });
    ASSERT_GT (rmsLevel (held, 19 * blockSize, blockSize), 0.01);

    // The last argument of noteOn is the channel: 1 matches the held note, 2 does not.
    const auto after = render (Steady::blocks, { noteOn (noteOnAt, 67, 100, GetParam().secondChannel) });
    const auto firstNote = toneLevel (after, Steady::start, Steady::length, noteFrequency (60));
    const auto secondNote = toneLevel (after, Steady::start, Steady::length, noteFrequency (67));
    ASSERT_GT (secondNote, 0.001);

    if (GetParam().cutsFirstNote)
    {
        // Cut at the start of the block, before the new note's own position.
        EXPECT_TRUE (isSilent (after, 0, noteOnAt));
        EXPECT_LT (firstNote, 0.05 * secondNote);
    }
    else
    {
        // On another channel the held note keeps at least half of its earlier level before sample
        // 256 and still sounds alongside the new one.
        EXPECT_GT (rmsLevel (after, 0, noteOnAt), 0.5 * rmsLevel (held, 19 * blockSize, blockSize));
        EXPECT_GT (firstNote, 0.3 * secondNote);
    }
}

INSTANTIATE_TEST_SUITE_P (Channels, HostAudioMonoModeTest,
                          ::testing::Values (MonoCase { 1, true }, MonoCase { 2, false }),
                          [] (const auto& caseInfo) { return caseInfo.param.cutsFirstNote ? "SameChannel" : "OtherChannel"; });

struct BendCase
{
    int wheel;
    double semitones;
};

class HostAudioPitchWheelTest : public HostedPluginTest, public ::testing::WithParamInterface<BendCase> {};

TEST_P (HostAudioPitchWheelTest, PitchWheelBendsTheNote)
{
    // The wheel is set at sample 0, a block before the note starts, so the note begins already
    // bent.
    const auto audio = render (Steady::blocks, { pitchWheel (0, GetParam().wheel), noteOn (blockSize, 69) });

    // For example, -2 semitones gives 440 * 2^(-2/12) ≈ 392.0 Hz.
    const auto expected = 440.0 * std::pow (2.0, GetParam().semitones / 12.0);
    EXPECT_NEAR (measureFrequency (audio, Steady::start, Steady::length), expected, expected * 0.001);
}

INSTANTIATE_TEST_SUITE_P (WheelEnds, HostAudioPitchWheelTest,
                          ::testing::Values (BendCase { 16383, 1.999755859375 }, BendCase { 0, -2.0 }),
                          [] (const auto& caseInfo) { return caseInfo.param.wheel > 0 ? "Up" : "Down"; });

TEST_F (HostAudioTest, ModWheelDeepensTheVibrato)
{
    // The Init Patch's LFO is a 5 Hz sine on the pitch at amount 0: only the wheel gives it depth.
    const auto pitchSwing = [] (const juce::AudioBuffer<float>& audio)
    {
        const auto cycles = cycleFrequencies (audio, Steady::start, Steady::length);
        const auto [lowest, highest] = std::minmax_element (cycles.begin(), cycles.end());
        // An empty list gives 0 instead of dereferencing the end iterators that minmax_element
        // returns for it.
        return cycles.empty() ? 0.0 : *highest / *lowest;
    };

    const auto plain = render (Steady::blocks, { noteOn (0, 69) });
    EXPECT_LT (pitchSwing (plain), 1.01);

    // Releases the first note before the second run, so the wheel's effect is measured on a new
    // note.
    render (20, { noteOff (0, 69) });
    const auto withWheel = render (Steady::blocks, { controller (0, 1, 127), noteOn (blockSize, 69) });
    // 2^(3/12) ≈ 1.19; a swing of two semitones either way gives a ratio near 2^(4/12) ≈ 1.26.
    EXPECT_GT (pitchSwing (withWheel), std::pow (2.0, 3.0 / 12.0)) << "full depth swings two semitones either way";
}

class HostAudioExpressionTest : public HostedPluginTest, public ::testing::WithParamInterface<int> {};

TEST_P (HostAudioExpressionTest, ExpressionControllerScalesTheLevel)
{
    const auto controllerNumber = GetParam();
    const auto full = render (20, { noteOn (0, 69) });
    ASSERT_GT (rmsLevel (full, 19 * blockSize, blockSize), 0.01);

    const auto closed = render (10, { controller (0, controllerNumber, 0) });
    // With the controller at 0, the held note must be exactly silent for all 10 blocks.
    EXPECT_TRUE (isSilent (closed, 0, closed.getNumSamples()));

    const auto reopened = render (10, { controller (0, controllerNumber, 127) });
    EXPECT_GT (rmsLevel (reopened, 0, reopened.getNumSamples()), 0.5 * rmsLevel (full, 19 * blockSize, blockSize));
}

// Controllers 7 and 11 are both expected to scale the level; the cases are named Controller7 and
// Controller11.
INSTANTIATE_TEST_SUITE_P (VolumeAndExpression, HostAudioExpressionTest, ::testing::Values (7, 11),
                          [] (const auto& caseInfo) { return "Controller" + std::to_string (caseInfo.param); });
