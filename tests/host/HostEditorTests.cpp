#include "HostedPlugin.h"
#include "WindowSystem.h"

#include <atomic>
#include <thread>

namespace
{
using WindowSystem::pumpFor;
using WindowSystem::pumpUntil;

/** The host's window around the plug-in's view. */
struct HostWindow
{
    explicit HostWindow (juce::AudioProcessorEditor& editorToShow) : editor (editorToShow)
    {
        editor.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        editor.setVisible (true);
    }

    ~HostWindow()
    {
        editor.removeFromDesktop();
        WindowSystem::drainMessages();
    }

    juce::AudioProcessorEditor& editor;
};

/** The hosted plug-in, with the X error handler in place before any window opens. */
class HostEditorTest : public HostedPluginTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (WindowSystem::installXErrorHandler());
        HostedPluginTest::SetUp();
    }
};

juce::File pluginLogFile()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Velko Labs/Velko Orbelune/Logs/VelkoSynth.log");
}

int countLogLines (const juce::String& message)
{
    int count = 0;
    for (const auto& line : juce::StringArray::fromLines (pluginLogFile().loadFileAsString()))
        count += line.endsWith (" | " + message) ? 1 : 0;
    return count;
}

/** Editors of ours alive now, from the plug-in's own log. (JUCE's VST3 client may build one editor
    to answer the host's size query and another when the view is attached.) */
int liveEditors()
{
    return countLogLines ("Editor constructor end") - countLogLines ("Editor destructor");
}
} // namespace

TEST_F (HostEditorTest, EditorOpensInARealWindowAndFollowsTheSizeParameter)
{
    ASSERT_TRUE (plugin->hasEditor());
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (dynamic_cast<juce::GenericAudioProcessorEditor*> (editor.get()), nullptr);

    {
        HostWindow window (*editor);
        ASSERT_TRUE (pumpUntil ([&] { return editor->isShowing(); }, 2000));
        pumpFor (300);
        EXPECT_EQ (editor->getWidth(), 1500);
        EXPECT_EQ (editor->getHeight(), 960);
        EXPECT_EQ (liveEditors(), 1);

        setParameter ("ui.size", 1.0f);  // the top of 85..125 %
        EXPECT_TRUE (pumpUntil ([&] { return editor->getWidth() == 1875; }, 2000))
            << "the window is " << editor->getWidth() << " x " << editor->getHeight();
        EXPECT_EQ (editor->getHeight(), 1200);

        setParameter ("ui.size", 0.0f);
        EXPECT_TRUE (pumpUntil ([&] { return editor->getWidth() == 1275; }, 2000));
        EXPECT_EQ (editor->getHeight(), 816);
    }
    WindowSystem::drainMessages();
    editor.reset();
    pumpFor (100);

    EXPECT_EQ (liveEditors(), 0);
    RecordProperty ("xErrors", WindowSystem::xErrorCount().load());
}

TEST_F (HostEditorTest, EditorOpensAndClosesTwentyTimesWhileAudioRenders)
{
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&]
    {
        const std::vector<hosttest::TimedMidi> notes { hosttest::noteOn (0, 60), hosttest::noteOn (0, 67) };
        while (! stop.load())
        {
            render (*plugin, 4, blocks.load() % 64 == 0 ? notes : std::vector<hosttest::TimedMidi> {});
            blocks += 4;
        }
    });

    for (int i = 0; i < 20; ++i)
    {
        SCOPED_TRACE (i);
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        {
            HostWindow window (*editor);
            ASSERT_TRUE (pumpUntil ([&] { return editor->isShowing(); }, 2000));
            pumpFor (i % 4 == 0 ? 200 : 20);  // some windows live through timer ticks, some close at once
            EXPECT_EQ (liveEditors(), 1);
        }
        WindowSystem::drainMessages();
        editor.reset();
        pumpFor (5);
    }

    stop = true;
    audio.join();
    pumpFor (100);

    EXPECT_GT (blocks.load(), 0);
    // Every window built its editor and took it down again: nothing outlives its window.
    EXPECT_GE (countLogLines ("Editor constructor end"), 20);
    EXPECT_EQ (liveEditors(), 0);
    RecordProperty ("xErrors", WindowSystem::xErrorCount().load());
}
