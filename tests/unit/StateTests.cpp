#include "ProcessorFixture.h"

#include <thread>

namespace
{
juce::MemoryBlock blockOf (const juce::ValueTree& tree)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*tree.createXml(), block);
    return block;
}

juce::MemoryBlock stateOf (MoraventAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

std::vector<float> allParameterValues (MoraventAudioProcessor& p)
{
    std::vector<float> values;
    for (auto* parameter : p.getParameters())
        values.push_back (parameter->getValue());
    return values;
}
} // namespace

using StateTest = ProcessorFixture;

TEST_F (StateTest, BlockIsBinaryXmlOnOneLine)
{
    processor.setCurrentProgram (3);
    const auto block = stateOf (processor);
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());

    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) bytes, 4), "VC2!");
    const auto length = (juce::uint32) bytes[4] | ((juce::uint32) bytes[5] << 8) | ((juce::uint32) bytes[6] << 16) | ((juce::uint32) bytes[7] << 24);
    EXPECT_EQ (block.getSize(), (size_t) length + 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const auto text = juce::String::fromUTF8 ((const char*) bytes + 8, (int) length);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <OrbeluneState version=\"1.0.0\" factoryPresetIndex=\"3\" presetName=\"Neon Glass Pluck\"><MoraventParameters"))
        << text.substring (0, 200);
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
    EXPECT_TRUE (logText().contains (" | getStateInformation\r\n"));
}

TEST_F (StateTest, RoundTripRestoresEveryParameterAndTheFirstLaunchRecord)
{
    processor.setCurrentProgram (5);
    setParameter ("filter.cutoff", 1234.0f);
    setParameter ("ui.theme", 1.0f);
    setParameter ("ui.size", 110.0f);
    setParameter ("ui.hints", 0.0f);
    processor.apvts.state.setProperty ("orbeluneTourSeen", true, nullptr);
    processor.apvts.state.setProperty ("orbeluneLaunchCount", 4, nullptr);
    const auto saved = allParameterValues (processor);
    const auto block = stateOf (processor);

    MoraventAudioProcessor restored;
    restored.setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_EQ (allParameterValues (restored), saved);
    EXPECT_FLOAT_EQ (Parameters::getParameterPlainValue (restored.apvts, "filter.cutoff"), 1234.0f);
    EXPECT_EQ (restored.getCurrentProgram(), 5);
    const auto current = restored.presetManager.getCurrentPreset();
    EXPECT_EQ (current.currentPresetName, "Gravity Bass");
    EXPECT_EQ (current.currentCategory, "Bass");
    EXPECT_TRUE (current.isFactoryPreset);
    EXPECT_TRUE ((bool) restored.apvts.state.getProperty ("orbeluneTourSeen"));
    EXPECT_EQ ((int) restored.apvts.state.getProperty ("orbeluneLaunchCount"), 4);
    EXPECT_TRUE (logText().contains (" | setStateInformation bytes=" + juce::String ((int) block.getSize()) + "\r\n"));
}

TEST_F (StateTest, UserPresetStateComesBackAsTheLastFactoryPreset)
{
    processor.setCurrentProgram (7);
    setParameter ("osc1.level", 0.25f);
    processor.presetManager.saveCurrentAsUserPreset();
    ASSERT_FALSE (processor.presetManager.getCurrentPreset().isFactoryPreset);
    const auto block = stateOf (processor);

    processor.setCurrentProgram (0);
    processor.setStateInformation (block.getData(), (int) block.getSize());
    const auto current = processor.presetManager.getCurrentPreset();
    EXPECT_EQ (current.currentFactoryIndex, 7);
    EXPECT_EQ (current.currentPresetName, "Waterline Arp");
    EXPECT_TRUE (current.isFactoryPreset);
    EXPECT_EQ (current.userPresetFile, juce::File());
    EXPECT_FLOAT_EQ (parameter ("osc1.level"), 0.25f);
}

TEST_F (StateTest, StoredIndexIsClampedIntoTheTable)
{
    const struct { juce::var index; int expected; } cases[] = { { 40, 16 }, { -2, 0 }, { juce::var(), 0 }, { "12abc", 12 } };

    for (const auto& c : cases)
    {
        processor.setCurrentProgram (9);
        juce::ValueTree state ("OrbeluneState");
        state.setProperty ("version", "1.0.0", nullptr);
        if (! c.index.isVoid())
            state.setProperty ("factoryPresetIndex", c.index, nullptr);

        setParameter ("filter.cutoff", 4321.0f);
        const auto block = blockOf (state);
        processor.setStateInformation (block.getData(), (int) block.getSize());

        EXPECT_EQ (processor.getCurrentProgram(), c.expected) << c.index.toString();
        EXPECT_EQ (processor.presetManager.getCurrentPreset().currentPresetName, processor.getProgramName (c.expected));
        EXPECT_FLOAT_EQ (parameter ("filter.cutoff"), 4321.0f) << "a state without parameters changes none";
    }
}

TEST_F (StateTest, BareParameterTreeLeavesThePresetAlone)
{
    processor.setCurrentProgram (11);
    auto parameters = processor.apvts.copyState();
    for (auto child : parameters)
        if (child.getProperty ("id") == "amp.release")
            child.setProperty ("value", 2.5, nullptr);

    const auto block = blockOf (parameters);
    processor.setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_FLOAT_EQ (parameter ("amp.release"), 2.5f);
    EXPECT_EQ (processor.getCurrentProgram(), 11);
    EXPECT_EQ (processor.presetManager.getCurrentPreset().currentPresetName, "Two-Osc Detune Choir");
}

TEST_F (StateTest, NonFiniteValuesKeepTheCurrentValue)
{
    setParameter ("filter.cutoff", 3000.0f);
    setParameter ("lfo.rate", 2.0f);
    setParameter ("filter.resonance", 0.4f);
    auto parameters = processor.apvts.copyState();
    for (auto child : parameters)
    {
        if (child.getProperty ("id") == "filter.cutoff")
            child.setProperty ("value", "nan", nullptr);
        if (child.getProperty ("id") == "lfo.rate")
            child.setProperty ("value", "inf", nullptr);
        if (child.getProperty ("id") == "amp.decay")
            child.setProperty ("value", 1.5, nullptr);
    }

    // JUCE binds a child to a parameter by its "id" whatever the child's type.
    juce::ValueTree other ("X");
    other.setProperty ("id", "filter.resonance", nullptr);
    other.setProperty ("value", "nan", nullptr);
    parameters.appendChild (other, nullptr);

    juce::ValueTree state ("OrbeluneState");
    state.appendChild (parameters, nullptr);
    const auto block = blockOf (state);
    processor.setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_FLOAT_EQ (parameter ("filter.cutoff"), 3000.0f);
    EXPECT_FLOAT_EQ (parameter ("lfo.rate"), 2.0f);
    EXPECT_FLOAT_EQ (parameter ("amp.decay"), 1.5f);
    EXPECT_FLOAT_EQ (parameter ("filter.resonance"), 0.4f);
    for (auto* p : processor.getParameters())
        EXPECT_TRUE (std::isfinite (p->getValue()));
}

TEST_F (StateTest, BadBlocksChangeNothingButAreLogged)
{
    processor.setCurrentProgram (4);
    setParameter ("filter.cutoff", 5555.0f);
    const auto before = allParameterValues (processor);
    const auto good = stateOf (processor);

    std::vector<juce::MemoryBlock> bad;
    for (size_t size = 0; size <= 8; ++size)
        bad.emplace_back (good.getData(), size);
    juce::Random random (42);
    juce::MemoryBlock noise (300);
    random.fillBitsRandomly (noise.getData(), noise.getSize());
    bad.push_back (noise);
    bad.emplace_back (good.getData(), good.getSize() / 2);
    auto wrongMagic = good;
    static_cast<char*> (wrongMagic.getData())[0] = 'X';
    bad.push_back (wrongMagic);
    bad.push_back (blockOf (juce::ValueTree ("SomethingElse")));

    std::vector<std::pair<const void*, int>> spans;
    for (const auto& block : bad)
        spans.emplace_back (block.getData(), (int) block.getSize());
    spans.emplace_back (nullptr, 0);
    spans.emplace_back (nullptr, 100);  // a host that passes no data with a size

    processor.setCurrentProgram (4);
    setParameter ("filter.cutoff", 5555.0f);
    for (const auto& [data, size] : spans)
    {
        processor.setStateInformation (data, size);
        EXPECT_EQ (allParameterValues (processor), before) << size;
        EXPECT_EQ (processor.getCurrentProgram(), 4);
        EXPECT_TRUE (logText().contains (" | setStateInformation bytes=" + juce::String (size) + "\r\n"));
    }
}

TEST_F (StateTest, DeeplyNestedBlocksAreRefusedWithoutOverflowingASmallStack)
{
    // A real state is 3 levels deep; JUCE's recursive parser would need megabytes of stack for these
    // (and would never finish the last).
    const auto deep = [] (const juce::String& head, const char* element, int times)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <MoraventParameters>" + head
             + juce::String::repeatedString (element, times);
    };

    const juce::String texts[] {
        deep ({}, "<PARAM>", 100000),
        deep ("<X \"", "<PARAM>", 100000),     // a quote outside an attribute value
        deep ({}, "<P>&</P>;", 100000),         // an unknown entity's name, parsed as markup
        deep ("<?x?>text", "", 0),              // JUCE's parser would read this for ever
        deep (juce::String::fromUTF8 ("\xe1<!--"), "<PARAM>", 100000),  // a broken sequence the parser steps over whole
    };

    processor.setCurrentProgram (6);
    setParameter ("filter.cutoff", 2345.0f);
    const auto before = allParameterValues (processor);

    for (const auto& text : texts)
    {
        juce::MemoryBlock block;
        const auto length = (juce::uint32) text.getNumBytesAsUTF8();
        block.append ("VC2!", 4);
        const juce::uint8 size[] { (juce::uint8) length, (juce::uint8) (length >> 8), (juce::uint8) (length >> 16), (juce::uint8) (length >> 24) };
        block.append (size, 4);
        block.append (text.toRawUTF8(), length);
        block.append ("", 1);

        struct SmallStackThread : juce::Thread
        {
            SmallStackThread (MoraventAudioProcessor& p, const juce::MemoryBlock& b)
                : juce::Thread ("state restore", 512 * 1024), processor (p), data (b) {}

            void run() override { processor.setStateInformation (data.getData(), (int) data.getSize()); }

            MoraventAudioProcessor& processor;
            const juce::MemoryBlock& data;
        } restore (processor, block);

        ASSERT_TRUE (restore.startThread());
        ASSERT_TRUE (restore.waitForThreadToExit (30000));

        EXPECT_EQ (allParameterValues (processor), before);
        EXPECT_EQ (processor.getCurrentProgram(), 6);
        EXPECT_TRUE (logText().contains (" | setStateInformation bytes=" + juce::String ((int) block.getSize()) + "\r\n"));
    }
}

TEST_F (StateTest, SavingOnAnotherThreadWhilePresetsChange)
{
    std::atomic<bool> done { false };
    std::thread saver ([&]
    {
        while (! done)
        {
            const auto block = stateOf (processor);
            const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
            ASSERT_NE (xml, nullptr);
            const auto index = xml->getIntAttribute ("factoryPresetIndex");
            ASSERT_TRUE (index >= 0 && index < 17);
            // A load sets the index before the parameters and the name after them, so the name
            // read with an index is that preset's or the one loaded just before it.
            const auto name = xml->getStringAttribute ("presetName");
            const auto& presets = PresetManager::factoryPresets();
            ASSERT_TRUE (name == presets[(size_t) index].name || name == presets[(size_t) (index + 16) % 17].name) << name;
        }
    });

    for (int i = 0; i < 300; ++i)
        processor.presetManager.loadFactoryPreset (i % 17);

    done = true;
    saver.join();
}
