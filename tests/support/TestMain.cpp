#include "TestHome.h"
#include "WindowSystem.h"

#include <juce_events/juce_events.h>
#include <gtest/gtest.h>

#include <filesystem>

int main (int argc, char** argv)
{
    // Before anything asks JUCE for a special location: the plug-in keeps its log and presets under HOME.
    const auto home = useTemporaryHome();
    ::testing::InitGoogleTest (&argc, argv);

    // Any test may open a window, a menu or a dialog (the test command gives it a virtual display).
    WindowSystem::installXErrorHandler();

    int result = 0;
    {
        // This thread becomes the message thread, as a host's main thread is.
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }

    std::error_code ignored;
    std::filesystem::remove_all (home, ignored);
    return result;
}
