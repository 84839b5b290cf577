/*
 * Checks the parameter and program lists a host sees. Our parameters come first, in layout order,
 * under IDs from vst3ParameterId, followed by the client's bypass, program and MIDI controller
 * parameters. Program names are compared against a fixed table. Choosing a program must apply
 * preset values while leaving an editor setting as it was edited.
 */
#include "HostedPlugin.h"
#include "OurParameters.h"

#include <algorithm>
#include <iterator>

using namespace hosttest;

// The hosted plug-in's fixture, named for this file: its tests are listed under that name.
using HostParameterTest = HostedPluginTest;

namespace
{
// Expected program names in index order; the table's size is also the expected program count, so
// each added preset needs its entry at its own position.
const char* const factoryProgramNames[] = {
    "Init Patch",           "Oscilloscope Saw Lesson", "Warm Square Classroom", "Neon Glass Pluck",
    "Velvet Beginner Pad",  "Gravity Bass",            "Moonlit Mono Lead",     "Waterline Arp",
    "Filter Classroom Sweep", "Noise Riser Lab",       "Aftertouch Bloom",      "Two-Osc Detune Choir",
    "Subtle Triangle Keys", "Chiptune Gate",           "Dark Sync Bass",        "Prism Bell",
    "Airwave Drone",
};

// Returns an empty string for a parameter that is not a HostedAudioProcessorParameter, so the ID
// comparison fails instead of the test crashing.
juce::String hostIdOf (const juce::AudioProcessorParameter& parameter)
{
    if (const auto* withId = dynamic_cast<const juce::HostedAudioProcessorParameter*> (&parameter))
        return withId->getParameterID();

    return {};
}
} // namespace

TEST_F (HostParameterTest, ListsOurParametersInLayoutOrderUnderHashedIds)
{
    const auto& parameters = plugin->getParameters();
    // Strictly greater, so the indices numOurParameters through numOurParameters + 2 read below
    // all exist.
    ASSERT_GT (parameters.size(), numOurParameters + 2);

    for (int i = 0; i < numOurParameters; ++i)
    {
        SCOPED_TRACE (ourParameters[i].id);
        EXPECT_EQ (parameters[i]->getName (128), ourParameters[i].name);
        EXPECT_EQ (hostIdOf (*parameters[i]), vst3ParameterId (ourParameters[i].id));
        EXPECT_TRUE (parameters[i]->isAutomatable());
    }

    // The client adds its own after ours: bypass ('byps'), program change ('prst'), then the
    // controller parameters through which MIDI controllers reach the processor.
    EXPECT_EQ (parameters[numOurParameters]->getName (128), "Bypass");
    // The host ID is the decimal text of the four-character code, since juce::String of an
    // unsigned value gives its decimal digits.
    EXPECT_EQ (hostIdOf (*parameters[numOurParameters]), juce::String (0x62797073u));
    EXPECT_EQ (parameters[numOurParameters + 1]->getName (128), "Program");
    EXPECT_EQ (hostIdOf (*parameters[numOurParameters + 1]), juce::String (0x70727374u));
    // Only the first controller parameter's position is fixed; the last one is only searched for
    // anywhere in the list.
    EXPECT_EQ (parameters[numOurParameters + 2]->getName (128), "MIDI CC 0|0");
    EXPECT_TRUE (std::any_of (parameters.begin(), parameters.end(),
                              [] (auto* p) { return p->getName (128) == "MIDI CC 15|129"; }));
}

TEST_F (HostParameterTest, ProgramListIsTheFactoryPresetTable)
{
    ASSERT_EQ (plugin->getNumPrograms(), (int) std::size (factoryProgramNames));

    for (int i = 0; i < plugin->getNumPrograms(); ++i)
        EXPECT_EQ (plugin->getProgramName (i), factoryProgramNames[i]) << "program " << i;

    // A newly hosted instance starts on program 0.
    EXPECT_EQ (plugin->getCurrentProgram(), 0);
}

TEST_F (HostParameterTest, ChoosingAProgramAppliesThatPreset)
{
    // Edits that the preset must undo, and an editor setting that no preset touches.
    setParameter ("noise.level", 0.5f);
    setParameter ("osc1.octave", 1.0f);
    setParameter ("ui.theme", 1.0f);
    // Each change is followed by a render before any displayed text is read.
    render (1);
    ASSERT_EQ (parameterText ("noise.level"), "0.500");

    // Program 5's expected texts follow.
    plugin->setCurrentProgram (5);
    render (1);

    EXPECT_EQ (plugin->getCurrentProgram(), 5);
    EXPECT_EQ (parameterText ("filter.cutoff"), "720.00");
    EXPECT_EQ (parameterText ("voice.mode"), "Mono");
    EXPECT_EQ (parameterText ("osc1.wave"), "Square");
    EXPECT_EQ (parameterText ("osc1.octave"), "-1");
    EXPECT_EQ (parameterText ("osc2.on"), "On");
    EXPECT_EQ (parameterText ("master.volume"), "0.660");
    EXPECT_EQ (parameterText ("noise.level"), "0.000");  // not in the preset's list: back to its initial value
    // The theme was set to 1.0 before the switch and still shows that value after the preset.
    EXPECT_EQ (parameterText ("ui.theme"), "Studio Light");

    // Switching back to program 0 brings back its own values, not program 5's.
    plugin->setCurrentProgram (0);
    render (1);

    EXPECT_EQ (plugin->getCurrentProgram(), 0);
    EXPECT_EQ (parameterText ("filter.cutoff"), "9000.00");
    EXPECT_EQ (parameterText ("voice.mode"), "Poly");
}
