/*
 * Runs the registered snapshot writers into a folder: the first argument, or "snapshots" under the
 * working directory. A second argument keeps only writers whose name contains it.
 */
#include "SnapshotRegistry.h"
#include "TestHome.h"

#include <juce_events/juce_events.h>

#include <filesystem>
#include <iostream>

// Writes every registered snapshot into the folder named by the first argument.
int main (int argc, char** argv)
{
    const auto home = useTemporaryHome();
    const juce::String folderPath = argc > 1 ? juce::String (argv[1]) : juce::String ("snapshots");
    const juce::String filter = argc > 2 ? juce::String (argv[2]) : juce::String();

    int written = 0;
    {
        // Scoped so JUCE shuts down before the temporary home is removed.
        juce::ScopedJuceInitialiser_GUI juce;
        const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (folderPath);
        folder.createDirectory();

        for (auto& entry : Snapshots::entries())
        {
            if (filter.isNotEmpty() && ! juce::String (entry.name).contains (filter))
                continue;

            std::cout << "snapshot: " << entry.name << std::endl;
            entry.write (folder);
            ++written;
        }

        std::cout << written << " snapshot writers ran; images in " << folder.getFullPathName() << std::endl;
    }

    std::error_code ignored;
    std::filesystem::remove_all (home, ignored);
    // Exits with 1 when no writer ran, for example when the filter matched none.
    return written > 0 ? 0 : 1;
}
