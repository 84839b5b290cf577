// The first-launch prompts: the tour on the first opening, the donation prompt on the fifth.

#include "HeaderActionFixture.h"

#include <gtest/gtest.h>

#include <limits>

using namespace HeaderActionSupport;

// The header actions' fixture, named for this file: its tests are listed under that name.
using FirstLaunchPromptTest = HeaderActionEditor;

//==============================================================================
namespace
{
    /** Properties as a restored state may hold them; an empty var leaves the property absent. */
    struct LaunchCase
    {
        const char* name;
        juce::var tourSeen, count, donateAsked;
        juce::var expectedCount;
        bool expectedTourSeen, expectedDonateAsked;
        const char* dialog;
    };
}

TEST_F (FirstLaunchPromptTest, FirstLaunchTable)
{
    constexpr auto maxInt = std::numeric_limits<int>::max();
    const juce::var absent;
    const LaunchCase cases[] {
        { "new instance",              absent, absent, absent, 1, true,  false, tourTitle },
        { "tour not seen, count 2",    false, 2, absent,  3, false, false, nullptr },
        { "tour seen, count 0",        true,  0, absent,  1, true,  false, nullptr },
        { "count 1",                   true,  1, absent,  2, true,  false, nullptr },
        { "count 3",                   true,  3, absent,  4, true,  false, nullptr },
        { "count 4",                   true,  4, absent,  5, true,  true,  promptTitle },
        { "count 4, tour not seen",    false, 4, absent,  5, false, true,  promptTitle },
        { "count 4, already asked",    true,  4, true,    5, true,  true,  nullptr },
        { "count 5",                   true,  5, absent,  6, true,  false, nullptr },
        { "as text: count 4",          "1",   "4", "0",   5, true,  true,  promptTitle },
        { "as text: count 0",          "false", "0", absent, 1, true, false, tourTitle },
        { "as text: not a number",     absent, "lots", absent, 1, true, false, tourTitle },
        { "count at the int limit",    true,  maxInt, absent, maxInt, true, false, nullptr },
        { "as text: int limit",        true,  "2147483647", absent, maxInt, true, false, nullptr },
        { "as text: beyond int",       true,  "99999999999", absent, maxInt, true, false, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        newInstance();
        auto& state = processor->apvts.state;
        if (! c.tourSeen.isVoid())    state.setProperty ("orbeluneTourSeen", c.tourSeen, nullptr);
        if (! c.count.isVoid())       state.setProperty ("orbeluneLaunchCount", c.count, nullptr);
        if (! c.donateAsked.isVoid()) state.setProperty ("orbeluneDonateAsked", c.donateAsked, nullptr);
        const auto before = state.createCopy();

        // Built and ticking, but not on screen: nothing is counted or shown.
        editor = std::make_unique<MoraventAudioProcessorEditor> (*processor);
        Access::tick (*editor);
        EXPECT_TRUE (state.isEquivalentTo (before));
        EXPECT_TRUE (dialogTitles().isEmpty());

        // Its first tick on screen counts the launch and shows the prompt at once.
        editor->addToDesktop (0);
        editor->setVisible (true);
        Access::tick (*editor);
        EXPECT_EQ ((int) state["orbeluneLaunchCount"], (int) c.expectedCount);
        EXPECT_EQ ((bool) state["orbeluneTourSeen"], c.expectedTourSeen);
        EXPECT_EQ ((bool) state["orbeluneDonateAsked"], c.expectedDonateAsked);
        EXPECT_EQ (dialogTitles(), c.dialog != nullptr ? juce::StringArray { c.dialog } : juce::StringArray());

        // Once per editor: later ticks count nothing more.
        const auto after = state.createCopy();
        Access::tick (*editor);
        EXPECT_TRUE (state.isEquivalentTo (after));
        EXPECT_EQ (closeDialogs(), c.dialog != nullptr ? juce::StringArray { c.dialog } : juce::StringArray());
        editor.reset();
    }
}

TEST_F (FirstLaunchPromptTest, SixOpeningsAcrossSavedStates)
{
    // Each opening in a fresh instance restored from the state the previous one saved, as a host does.
    const std::vector<juce::StringArray> expected { { tourTitle }, {}, {}, {}, { promptTitle }, {} };

    for (size_t opening = 0; opening < expected.size(); ++opening)
    {
        SCOPED_TRACE ("opening " + juce::String ((int) opening + 1));
        EXPECT_EQ (openEditor(), expected[opening]);
        editor.reset();

        juce::MemoryBlock saved;
        processor->getStateInformation (saved);
        processor = std::make_unique<MoraventAudioProcessor>();
        processor->setStateInformation (saved.getData(), (int) saved.getSize());

        const auto& state = processor->apvts.state;
        EXPECT_EQ ((int) state["orbeluneLaunchCount"], (int) opening + 1);
        EXPECT_TRUE ((bool) state["orbeluneTourSeen"]);
        EXPECT_EQ ((bool) state["orbeluneDonateAsked"], opening >= 4);
    }
}

TEST_F (FirstLaunchPromptTest, EditorsBuiltButNeverShownLeaveTheFirstLaunchToTheOneShown)
{
    // As hosts do: one view built to ask whether there is an editor, several built for one window
    // and dropped, each living through some ticks of its own timer.
    for (int i = 0; i < 4; ++i)
    {
        editor = std::make_unique<MoraventAudioProcessorEditor> (*processor);
        pumpFor (i == 0 ? 0 : 200);
        editor.reset();
    }
    EXPECT_FALSE (processor->apvts.state.hasProperty ("orbeluneLaunchCount"));
    EXPECT_FALSE (processor->apvts.state.hasProperty ("orbeluneTourSeen"));

    // The editor shown is the first launch; its own timer gets there.
    showEditor();
    ASSERT_TRUE (pumpUntil ([this] { return ! dialogTitles().isEmpty(); }, 2000));
    EXPECT_EQ (closeDialogs(), juce::StringArray { tourTitle });
    EXPECT_EQ ((int) processor->apvts.state["orbeluneLaunchCount"], 1);
}
