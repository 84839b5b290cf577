#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

/** The first-launch record lives on the parameter-state tree, which a host may save or restore on a
    thread of its own while the message thread records editors' launches. A ValueTree has no lock of
    its own, so each side goes under the processor's state lock; the ThreadSanitizer run
    (scripts/test.sh) reports any access left outside it. */
TEST (FirstLaunchStateTest, HostSavesAndRestoresOnAnotherThreadWhileEditorsRecordLaunches)
{
    MoraventAudioProcessor processor;

    juce::MemoryBlock withoutRecord;
    processor.getStateInformation (withoutRecord);

    std::atomic<int> launches { 0 };
    std::atomic<bool> done { false };
    std::atomic<int> saves { 0 };

    std::thread host ([&]
    {
        while (! done)
        {
            juce::MemoryBlock block;
            processor.getStateInformation (block);

            const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
            ASSERT_NE (xml, nullptr);
            const auto* parameters = xml->getChildByName ("MoraventParameters");
            ASSERT_NE (parameters, nullptr);
            const auto count = parameters->getIntAttribute (MoraventAudioProcessor::launchCountProperty);
            ASSERT_TRUE (count >= 0 && count <= launches.load() + 1) << count;

            // Now and then the host loads a project saved before any editor was opened.
            if (++saves % 8 == 0)
                processor.setStateInformation (withoutRecord.getData(), (int) withoutRecord.getSize());
        }
    });

    // Launches go on until the host has saved, and restored, a number of times among them.
    while (saves.load() < 16)
    {
        processor.recordEditorLaunch();
        ++launches;
    }

    done = true;
    host.join();
}
