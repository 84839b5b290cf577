#include "EditorTestAccess.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

/** The editor keeps its first-launch record on the parameter-state tree, which a host may save or
    restore on a thread of its own while the message thread opens editors and writes that record. A
    ValueTree has no lock of its own, so each side goes under the processor's state lock; the
    ThreadSanitizer run (scripts/test.sh) reports any access left outside it. Needs no display: the
    editors are never shown, and the record is written as the first tick on screen writes it. */
TEST (FirstLaunchStateTest, HostSavesAndRestoresOnAnotherThreadWhileEditorsRecordLaunches)
{
    MoraventAudioProcessor processor;

    juce::MemoryBlock withoutRecord;
    processor.getStateInformation (withoutRecord);

    constexpr int editors = 24;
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
            const auto count = parameters->getIntAttribute ("orbeluneLaunchCount");
            ASSERT_TRUE (count >= 0 && count <= editors) << count;

            // Now and then the host loads a project saved before any editor was opened.
            if (++saves % 8 == 0)
                processor.setStateInformation (withoutRecord.getData(), (int) withoutRecord.getSize());
        }
    });

    for (int i = 0; i < editors; ++i)
    {
        MoraventAudioProcessorEditor editor (processor);
        EditorTestAccess::recordFirstLaunch (editor);
    }

    while (saves.load() < 16)
        std::this_thread::yield();

    done = true;
    host.join();
}
