#include "HostedPlugin.h"
#include "MemoryUse.h"
#include "OurParameters.h"
#include "XmlTestInputs.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>
#include <thread>

using namespace hosttest;

namespace
{
/** Ends the process with a failure when a call has not come back in time: a plug-in that reads a
    state for ever would otherwise hold the test until CTest's timeout. */
class Watchdog
{
public:
    Watchdog (std::string whatToUse, std::chrono::seconds limit)
        : what (std::move (whatToUse)),
          thread ([this, limit]
          {
              std::unique_lock lock (mutex);
              if (! done.wait_for (lock, limit, [this] { return finished; }))
              {
                  std::cout << "\nFAILED: " << what << " has not come back after " << limit.count() << " s" << std::endl;
                  std::_Exit (EXIT_FAILURE);
              }
          })
    {
    }

    ~Watchdog()
    {
        {
            const std::lock_guard lock (mutex);
            finished = true;
        }
        done.notify_one();
        thread.join();
    }

private:
    std::string what;
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::thread thread;
};

/** The plug-in's own part of a host's saved state: what its component wrote (its state block with
    JUCE's trailer after it), taken out of the JUCE host's wrapping. */
juce::MemoryBlock componentStateOf (juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock state;
    instance.getStateInformation (state);

    juce::MemoryBlock component;
    if (const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize()))
        if (const auto* part = xml->getChildByName ("IComponent"))
            component.fromBase64Encoding (part->getAllSubText());

    return component;
}

/** A component state taken apart: the plug-in's own XML text, and JUCE's trailer after its block. */
struct ComponentParts
{
    std::string text;
    juce::MemoryBlock trailer;
};

ComponentParts partsOf (const juce::MemoryBlock& component)
{
    if (component.getSize() <= 9)
        return {};

    const auto textLength = (size_t) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (component.getData(), 4));

    if (textLength + 9 > component.getSize())
        return {};

    const auto* bytes = static_cast<const char*> (component.getData());
    return { std::string (bytes + 8, textLength),
             juce::MemoryBlock (bytes + textLength + 9, component.getSize() - textLength - 9) };
}

/** A host state holding this component state, wrapped as the JUCE host wraps it. */
juce::MemoryBlock hostStateWith (const juce::MemoryBlock& componentState)
{
    juce::XmlElement state ("VST3PluginState");
    state.createNewChildElement ("IComponent")->addTextElement (componentState.toBase64Encoding());

    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (state, block);
    return block;
}

bool sameSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;

    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        if (std::memcmp (a.getReadPointer (channel), b.getReadPointer (channel), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;

    return true;
}

bool allFinite (const juce::AudioBuffer<float>& audio)
{
    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            if (! std::isfinite (audio.getSample (channel, i)))
                return false;

    return true;
}
} // namespace

class HostCraftedXmlTest : public HostedPluginTest
{
protected:
    static std::vector<juce::String> displayedValues (juce::AudioPluginInstance& instance)
    {
        std::vector<juce::String> values;
        for (const auto& expected : ourParameters)
            values.push_back (parameterText (instance, expected.id));

        return values;
    }

    std::vector<juce::String> displayedValues() { return displayedValues (*plugin); }
};

TEST_F (HostCraftedXmlTest, CraftedStatesAreRefusedWellUnderASecondAndThePluginPlaysOn)
{
    plugin->setCurrentProgram (6);
    setParameter ("filter.cutoff", 0.3f);
    render (1);

    // The trailer a host stores after the block, from a real save, so each crafted block reaches
    // the plug-in exactly as a saved block would.
    const auto trailer = partsOf (componentStateOf (*plugin)).trailer;
    ASSERT_GT (trailer.getSize(), 0u);

    const auto before = displayedValues();
    ASSERT_EQ (before.size(), std::size (ourParameters));

    const std::vector<TimedMidi> note { noteOn (0, 60), noteOff (6 * hosttest::blockSize, 60) };
    const auto levelBefore = rmsLevel (render (8, note), 0, 6 * hosttest::blockSize);
    ASSERT_GT (levelBefore, 0.001);

    for (const auto& crafted : XmlTestInputs::craftedStateTexts())
    {
        SCOPED_TRACE (crafted.what);
        auto component = XmlTestInputs::stateBlockOf (crafted.text);
        component.append (trailer.getData(), trailer.getSize());
        const auto state = hostStateWith (component);

        const auto start = std::chrono::steady_clock::now();
        {
            const Watchdog watchdog ("restoring \"" + crafted.what + "\"", std::chrono::seconds (10));
            plugin->setStateInformation (state.getData(), (int) state.getSize());
        }
        const auto seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();

        // The time includes the JUCE host's own unwrapping of the state.
        std::cout << "refused in " << juce::String (seconds * 1000.0, 1) << " ms: " << crafted.what << std::endl;
        EXPECT_LT (seconds, 0.5);
        EXPECT_EQ (displayedValues(), before);
        EXPECT_EQ (plugin->getCurrentProgram(), 6);

        const auto audio = render (8, note);
        EXPECT_GT (rmsLevel (audio, 0, 6 * hosttest::blockSize), 0.5 * levelBefore);
        EXPECT_TRUE (allFinite (audio));
    }

    // After all of them, a saved state still restores.
    setParameter ("filter.cutoff", 0.8f);
    render (1);
    const auto edited = displayedValues();
    const auto good = hostStateWith (componentStateOf (*plugin));
    setParameter ("filter.cutoff", 0.1f);
    render (1);
    plugin->setStateInformation (good.getData(), (int) good.getSize());
    render (1);
    EXPECT_EQ (displayedValues(), edited);
}

TEST_F (HostCraftedXmlTest, BinaryAttributesAreRefusedWholeWithoutTakingMemory)
{
    // Each crafted state is a real one that brings another program and other values, so anything
    // taken from it would show.
    plugin->setCurrentProgram (9);
    setParameter ("filter.cutoff", 0.8f);
    render (1);
    const auto saved = partsOf (componentStateOf (*plugin));
    ASSERT_NE (saved.text.find ("<PARAM "), std::string::npos);

    plugin->setCurrentProgram (6);
    setParameter ("filter.cutoff", 0.3f);
    render (1);
    const auto before = displayedValues();

    const std::vector<TimedMidi> note { noteOn (0, 60), noteOff (6 * hosttest::blockSize, 60) };
    const auto levelBefore = rmsLevel (render (8, note), 0, 6 * hosttest::blockSize);
    ASSERT_GT (levelBefore, 0.001);

    // Attributes put right after the tag names of the first parameter's element and of the two roots.
    const auto withAttributes = [&saved] (const std::string& onFirstParameter, const std::string& onRoots)
    {
        auto text = saved.text;
        for (const auto& [tag, attributes] : { std::pair { "<PARAM", onFirstParameter },
                                                std::pair { "<MoraventParameters", onRoots },
                                                std::pair { "<OrbeluneState", onRoots } })
            text.insert (text.find (tag) + std::strlen (tag), attributes);
        return text;
    };
    for (const auto& c : XmlTestInputs::binaryAttributeInputs())
    {
        SCOPED_TRACE (c.what);
        auto component = XmlTestInputs::stateBlockOf (withAttributes (c.onElement, c.onRoots));
        component.append (saved.trailer.getData(), saved.trailer.getSize());
        const auto state = hostStateWith (component);

        const auto growth = MemoryUse::peakGrowthDuring ([&]
        {
            const MemoryUse::AddressSpaceLimit limit (512 * 1024 * 1024);
            ASSERT_TRUE (limit.isActive());
            plugin->setStateInformation (state.getData(), (int) state.getSize());
        });

        EXPECT_LT (growth, (size_t) 32 * 1024 * 1024);
        EXPECT_EQ (displayedValues(), before);
        EXPECT_EQ (plugin->getCurrentProgram(), 6);

        const auto audio = render (8, note);
        EXPECT_GT (rmsLevel (audio, 0, 6 * hosttest::blockSize), 0.5 * levelBefore);
        EXPECT_TRUE (allFinite (audio));
    }

    // The same state without the attributes is taken: the cases above were refused for them alone.
    const auto clean = [&]
    {
        auto component = XmlTestInputs::stateBlockOf (saved.text);
        component.append (saved.trailer.getData(), saved.trailer.getSize());
        return hostStateWith (component);
    }();
    plugin->setStateInformation (clean.getData(), (int) clean.getSize());
    render (1);
    EXPECT_EQ (plugin->getCurrentProgram(), 9);
    EXPECT_NE (displayedValues(), before);
}

TEST_F (HostCraftedXmlTest, StatesAtTheReadersBoundSaveSoThatTheyRestoreAgain)
{
    // A real state, with text added that the reader takes but that JUCE's writer spells several
    // times longer: a restore that kept it would save a state the reader refuses.
    plugin->setCurrentProgram (4);
    setParameter ("noise.level", 0.0f);  // the noise differs from one instance to the next
    setParameter ("filter.cutoff", 0.6f);
    setParameter ("ui.theme", 1.0f);
    render (1);
    const auto expected = displayedValues();
    const auto saved = partsOf (componentStateOf (*plugin));
    ASSERT_FALSE (saved.text.empty());

    constexpr size_t readerBound = 1024 * 1024;
    const auto insertedAt = [] (std::string text, size_t position, const std::string& addition)
    {
        return text.insert (position, addition);
    };

    // Each parameter's element gains an unknown attribute, and the parameter tree an unknown child
    // whose attribute of '"' (raw inside single quotes, written back as "&quot;") fills the text
    // to a byte under the bound.
    const auto underTheBound = [&]
    {
        auto text = saved.text;
        for (auto at = text.find ("<PARAM"); at != std::string::npos; at = text.find ("<PARAM", at + 1))
            text.insert (at + 6, R"( note=">>>>")");

        const std::string head = "<Notes text='", tail = "'/>";
        const auto fill = readerBound - 1 - text.size() - head.size() - tail.size();
        return insertedAt (text, text.find ("</MoraventParameters>"), head + std::string (fill, '"') + tail);
    }();

    const struct { const char* what; std::string text; } cases[] {
        { "an unknown attribute of 300,000 '>'",
          insertedAt (saved.text, saved.text.find ("<MoraventParameters") + 19, " note=\"" + std::string (300000, '>') + "\"") },
        { "a byte under the bound of text that grows on saving", underTheBound },
    };

    const std::vector<TimedMidi> heldNote { noteOn (0, 57) };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_LT (c.text.size(), readerBound);
        ASSERT_GT (c.text.size(), 300000u);

        auto crafted = XmlTestInputs::stateBlockOf (c.text);
        crafted.append (saved.trailer.getData(), saved.trailer.getSize());
        const auto craftedState = hostStateWith (crafted);

        auto first = createPreparedInstance();
        ASSERT_NE (first, nullptr);
        first->setStateInformation (craftedState.getData(), (int) craftedState.getSize());
        const auto firstSound = render (*first, 6, heldNote);
        EXPECT_EQ (displayedValues (*first), expected);
        EXPECT_GT (rmsLevel (firstSound, 0, 6 * hosttest::blockSize), 0.001);

        const auto resaved = componentStateOf (*first);
        EXPECT_LT (partsOf (resaved).text.size(), readerBound);

        auto second = createPreparedInstance();
        ASSERT_NE (second, nullptr);
        const auto resavedState = hostStateWith (resaved);
        second->setStateInformation (resavedState.getData(), (int) resavedState.getSize());
        EXPECT_EQ (displayedValues (*second), expected);
        EXPECT_EQ (second->getCurrentProgram(), 4);
        EXPECT_TRUE (sameSamples (render (*second, 6, heldNote), firstSound));
    }
}
