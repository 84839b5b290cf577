// The header's theme, Init and Panic buttons.

#include "HeaderActionFixture.h"

#include <gtest/gtest.h>

using namespace HeaderActionSupport;

// The header actions' fixture, named for this file: its tests are listed under that name.
using HeaderButtonTest = HeaderActionEditor;

//==============================================================================
TEST_F (HeaderButtonTest, ThemeButtonAlwaysFlipsTheTheme)
{
    openQuietEditor();
    auto* theme = processor->apvts.getParameter ("ui.theme");

    for (const auto& [normalised, expected] : { std::pair { 0.7f, 0.0f }, std::pair { 0.3f, 1.0f } })
    {
        theme->setValueNotifyingHost (normalised);
        Access::themeButton (*editor).onClick();
        EXPECT_EQ (parameter ("ui.theme"), expected) << normalised;
        EXPECT_EQ (activeLightTheme, expected > 0.5f);
        EXPECT_EQ (Access::themeButton (*editor).getButtonText(), expected > 0.5f ? "Dark" : "Light");
    }
}

TEST_F (HeaderButtonTest, InitStopsTheSoundAndLoadsTheInitPatchThroughTheProcessor)
{
    openQuietEditor();
    setParameter ("ui.hints", 1);
    const auto initCutoff = parameter ("filter.cutoff");   // a new instance starts on the Init Patch
    processor->loadFactoryPreset (3);
    setParameter ("filter.cutoff", initCutoff / 2.0f);
    startNotes();
    const auto loadsLogged = countLogLines ("loadFactoryPreset index=0");
    const auto panicsLogged = countLogLines ("panic");

    Access::initButton (*editor).onClick();

    EXPECT_EQ (soundingVoices(), 0);
    EXPECT_EQ (countLogLines ("loadFactoryPreset index=0"), loadsLogged + 1);
    EXPECT_EQ (countLogLines ("panic"), panicsLogged + 1);
    EXPECT_EQ (processor->presetManager.getCurrentPreset().currentFactoryIndex, 0);
    EXPECT_EQ (processor->presetManager.getCurrentPreset().currentPresetName, "Init Patch");
    EXPECT_EQ (parameter ("filter.cutoff"), initCutoff) << "the Init Patch's values were not applied";
    EXPECT_EQ (Access::hintPanel (*editor).title, "Init Patch");
    EXPECT_EQ (Access::hintPanel (*editor).body, "Back to one clear oscillator. Use this whenever you want to rebuild a sound from the beginning.");
}

TEST_F (HeaderButtonTest, PanicStopsTheSoundAndShowsClearedFor750Milliseconds)
{
    HeldDelayedCalls later;
    openQuietEditor();
    setParameter ("ui.hints", 1);
    startNotes();
    const auto panicsLogged = countLogLines ("panic");
    auto& panic = Access::panicButton (*editor);

    panic.onClick();
    EXPECT_EQ (soundingVoices(), 0);
    EXPECT_EQ (countLogLines ("panic"), panicsLogged + 1);
    EXPECT_EQ (panic.getButtonText(), "Cleared");
    EXPECT_EQ (Access::hintPanel (*editor).title, "Panic");
    EXPECT_EQ (Access::hintPanel (*editor).body, "All voices stopped, sustain cleared, pitch bend centered, and performance controls reset.");

    auto& calls = HeldDelayedCalls::calls();
    ASSERT_EQ (calls.size(), 1u);
    EXPECT_EQ (calls[0].milliseconds, 750);

    // The editor's own ticks do not bring the caption back early.
    Access::tick (*editor);
    EXPECT_EQ (panic.getButtonText(), "Cleared");

    // A second click schedules its own restore; the first one, due first, brings "Panic" back and
    // the second then finds it there.
    panic.onClick();
    ASSERT_EQ (calls.size(), 2u);
    EXPECT_EQ (calls[1].milliseconds, 750);
    EXPECT_EQ (panic.getButtonText(), "Cleared");

    calls[0].call();
    EXPECT_EQ (panic.getButtonText(), "Panic");
    calls[1].call();
    EXPECT_EQ (panic.getButtonText(), "Panic");
}

TEST_F (HeaderButtonTest, PanicRestoreOutlivesItsButton)
{
    {
        HeldDelayedCalls later;
        openQuietEditor();
        Access::panicButton (*editor).onClick();
        ASSERT_EQ (HeldDelayedCalls::calls().size(), 1u);
        const auto restore = HeldDelayedCalls::calls()[0].call;

        editor.reset();   // closed within the 750 ms: the restore finds its button gone
        restore();

        // A new editor's button, perhaps in the freed memory, is not touched by the old restore.
        openQuietEditor();
        auto& panic = Access::panicButton (*editor);
        panic.setButtonText ("Cleared");
        restore();
        EXPECT_EQ (panic.getButtonText(), "Cleared");
    }

    // With JUCE's own timer the caption comes back by itself.
    Access::panicButton (*editor).onClick();
    EXPECT_TRUE (pumpUntil ([this] { return Access::panicButton (*editor).getButtonText() == "Panic"; }, 5000));
}
