// The private-data trailer that JUCE's VST3 client appends to the plug-in's state (an int64 zero, a
// ValueTree holding the bypass value, the tree's size as an int64, then "JUCEPrivateData"). It comes
// back from the host's project file, so a host may hand any bytes there.

#include "HostedPlugin.h"
#include "OurParameters.h"

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace hosttest;

namespace
{
using Bytes = std::vector<char>;

constexpr char identifier[] = "JUCEPrivateData";
constexpr int deepNesting = 300000;

void append (Bytes& bytes, const void* data, size_t size)
{
    const auto* first = static_cast<const char*> (data);
    bytes.insert (bytes.end(), first, first + size);
}

void append (Bytes& bytes, const juce::MemoryOutputStream& stream)
{
    append (bytes, stream.getData(), stream.getDataSize());
}

void appendInt64 (Bytes& bytes, std::uint64_t value)
{
    juce::MemoryOutputStream out;
    out.writeInt64 ((juce::int64) value);
    append (bytes, out);
}

/** The plug-in's own state, the zero, the private data, a claimed size and the identifier. */
Bytes trailedBlock (const Bytes& pluginState, const Bytes& privateData, std::uint64_t claimedSize, bool withZero = true)
{
    auto block = pluginState;
    if (withZero)
        appendInt64 (block, 0);
    block.insert (block.end(), privateData.begin(), privateData.end());
    appendInt64 (block, claimedSize);
    append (block, identifier, std::strlen (identifier));
    return block;
}

/** The private data as the client writes it: a tree with the bypass value and nothing else. */
Bytes bypassTree (bool bypassed)
{
    juce::ValueTree tree (identifier);
    tree.setProperty ("Bypass", bypassed, nullptr);
    juce::MemoryOutputStream out;
    tree.writeToStream (out);

    Bytes bytes;
    append (bytes, out);
    return bytes;
}

/** A tree with "Bypass" = true and a chain of nested children, written by hand (JUCE's writer
    would recurse as deep as its reader). */
Bytes deeplyNestedTree()
{
    juce::MemoryOutputStream out;
    out.writeString (identifier);
    out.writeCompressedInt (1);
    out.writeString ("Bypass");
    out.writeCompressedInt (1);
    out.writeByte (2);  // a var holding true
    out.writeCompressedInt (1);

    for (int level = 0; level < deepNesting; ++level)
    {
        out.writeString ("c");
        out.writeCompressedInt (0);
        out.writeCompressedInt (level + 1 < deepNesting ? 1 : 0);
    }

    Bytes bytes;
    append (bytes, out);
    return bytes;
}

/** A tree whose "Bypass" holds an array of an array of ... */
Bytes bypassAsNestedArrays()
{
    juce::MemoryOutputStream out;
    out.writeString (identifier);
    out.writeCompressedInt (1);
    out.writeString ("Bypass");

    for (int level = 0; level < deepNesting; ++level)
    {
        out.writeCompressedInt (1);
        out.writeByte (7);  // a var holding an array
        out.writeCompressedInt (level + 1 < deepNesting ? 1 : 0);
    }

    out.writeCompressedInt (0);
    Bytes bytes;
    append (bytes, out);
    return bytes;
}

/** What the host holds for the plug-in: JUCE's hosting keeps the component's state base64-encoded
    in a small XML tree. */
juce::MemoryBlock hostStateHolding (const Bytes& componentState)
{
    juce::XmlElement state ("VST3PluginState");
    const juce::MemoryBlock bytes (componentState.data(), componentState.size());
    state.createNewChildElement ("IComponent")->addTextElement (bytes.toBase64Encoding());

    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (state, block);
    return block;
}

Bytes componentStateOf (juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock block;
    instance.getStateInformation (block);

    Bytes bytes;
    if (const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize()))
        if (const auto* component = xml->getChildByName ("IComponent"))
        {
            juce::MemoryBlock decoded;
            if (decoded.fromBase64Encoding (component->getAllSubText()))
                append (bytes, decoded.getData(), decoded.getSize());
        }

    return bytes;
}

/** The plug-in's own block at the front of a component state: "VC2!", the text's length n, the
    text and a zero byte. */
Bytes pluginStatePart (const Bytes& componentState)
{
    if (componentState.size() < 8 || std::memcmp (componentState.data(), "VC2!", 4) != 0)
        return {};

    const auto textLength = (size_t) juce::ByteOrder::littleEndianInt (componentState.data() + 4);
    return { componentState.begin(), componentState.begin() + (std::ptrdiff_t) juce::jmin (componentState.size(), textLength + 9) };
}

/** The sizes the plug-in's processor was handed, from its own log lines "setStateInformation bytes=N". */
std::vector<std::string> stateSizesLogged()
{
    const auto log = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                         .getChildFile ("Velko Labs/Velko Orbelune/Logs/VelkoSynth.log");
    juce::StringArray lines;
    lines.addLines (log.loadFileAsString());

    std::vector<std::string> sizes;
    for (const auto& line : lines)
        if (line.contains ("| setStateInformation bytes="))
            sizes.push_back (line.fromLastOccurrenceOf ("bytes=", false, false).toStdString());

    return sizes;
}

float bypassValue (juce::AudioPluginInstance& instance)
{
    auto* bypass = instance.getBypassParameter();
    return bypass != nullptr ? bypass->getValue() : -1.0f;
}
} // namespace

class HostTrailerTest : public HostedPluginTest
{
protected:
    /** The state blocks below carry the sound of this program, so a block that reaches the
        processor shows in the program it brings. */
    static constexpr int savedProgram = 5;

    void SetUp() override
    {
        HostedPluginTest::SetUp();
        if (plugin == nullptr)
            return;

        plugin->setCurrentProgram (savedProgram);
        render (1);
        pluginState = pluginStatePart (componentStateOf (*plugin));
        ASSERT_GT (pluginState.size(), 9u);
    }

    Bytes pluginState;
};

TEST_F (HostTrailerTest, HostSeesTheSameBypassParameterAndProgramList)
{
    const auto& parameters = plugin->getParameters();
    EXPECT_EQ (parameters.size(), numOurParameters + 2 + 16 * 130);  // + bypass, program, MIDI controllers
    EXPECT_EQ (plugin->getNumPrograms(), 17);

    // The client's own bypass parameter, flagged as the bypass: automatable, two steps, off.
    auto* bypass = plugin->getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    EXPECT_EQ (bypass, parameters[numOurParameters]);
    EXPECT_EQ (bypass->getName (128), "Bypass");
    EXPECT_EQ (dynamic_cast<juce::HostedAudioProcessorParameter&> (*bypass).getParameterID(), juce::String (0x62797073u));
    EXPECT_TRUE (bypass->isAutomatable());
    EXPECT_EQ (bypass->getNumSteps(), 2);
    EXPECT_FLOAT_EQ (bypass->getValue(), 0.0f);
}

TEST_F (HostTrailerTest, NormalSaveCarriesTheTrailerAndRestoresBypassAndSound)
{
    plugin->getBypassParameter()->setValueNotifyingHost (1.0f);
    render (1);

    // The bytes a host stores: the plug-in's block, then the trailer exactly as JUCE writes it.
    const auto saved = componentStateOf (*plugin);
    const auto privateData = bypassTree (true);
    EXPECT_EQ (saved, trailedBlock (pluginState, privateData, privateData.size()));

    auto fresh = createPreparedInstance();
    ASSERT_NE (fresh, nullptr);
    ASSERT_FLOAT_EQ (bypassValue (*fresh), 0.0f);
    const auto sizesBefore = stateSizesLogged().size();

    const auto hostState = hostStateHolding (saved);
    fresh->setStateInformation (hostState.getData(), (int) hostState.getSize());

    EXPECT_FLOAT_EQ (bypassValue (*fresh), 1.0f);
    EXPECT_EQ (fresh->getCurrentProgram(), savedProgram);
    const auto sizes = stateSizesLogged();
    ASSERT_EQ (sizes.size(), sizesBefore + 1);
    EXPECT_EQ (sizes.back(), std::to_string (pluginState.size()));
}

struct CraftedTrailer
{
    const char* name;
    Bytes (*block) (const Bytes& pluginState);
    bool reachesTheProcessor;  // the plug-in's own block, and only it, is handed on
    float bypassAfter;
};

const CraftedTrailer craftedTrailers[] = {
    // The private data's framing holds; its content is read flat or not at all.
    { "300000 nested trees under a bypass of true",
      [] (const Bytes& state) { const auto tree = deeplyNestedTree(); return trailedBlock (state, tree, tree.size()); },
      true, 1.0f },
    { "bypass as 300000 nested arrays",
      [] (const Bytes& state) { const auto tree = bypassAsNestedArrays(); return trailedBlock (state, tree, tree.size()); },
      true, 0.0f },
    { "a size of zero: no private data",
      [] (const Bytes& state) { return trailedBlock (state, {}, 0); },
      true, 0.0f },

    // Claimed sizes that do not fit the block: it is refused whole.
    { "31 bytes claiming 2 GB",
      [] (const Bytes&) { return trailedBlock ({}, {}, 0x80000000u); },
      false, 0.0f },
    { "a size that wraps",
      [] (const Bytes& state) { return trailedBlock (state, bypassTree (true), ~std::uint64_t {}); },
      false, 0.0f },
    { "one byte more than the data before the size field",
      [] (const Bytes& state) { const auto tree = bypassTree (true); return trailedBlock (state, tree, state.size() + 8 + tree.size() + 1); },
      false, 0.0f },
    { "a size that leaves no room for the leading zero",
      [] (const Bytes& state) { const auto tree = bypassTree (true); return trailedBlock (state, tree, state.size() + tree.size() + 1); },
      false, 0.0f },
    { "a size of zero in 23 bytes: no room for the leading zero",
      [] (const Bytes&) { return trailedBlock ({}, {}, 0, false); },
      false, 0.0f },
};

// Without bounds these crashed the host (the nested ones through stack overflow, the oversized
// ones through a read far before the block) or handed the processor a wrapped, negative size.
TEST_F (HostTrailerTest, CraftedTrailerNeitherCrashesNorReachesPastTheBlockAndThePluginPlaysOn)
{
    for (const auto& crafted : craftedTrailers)
    {
        SCOPED_TRACE (crafted.name);

        auto fresh = createPreparedInstance();
        ASSERT_NE (fresh, nullptr);
        const auto hostState = hostStateHolding (crafted.block (pluginState));
        const auto sizesBefore = stateSizesLogged();

        const auto start = std::chrono::steady_clock::now();
        fresh->setStateInformation (hostState.getData(), (int) hostState.getSize());
        const auto elapsed = std::chrono::steady_clock::now() - start;
        EXPECT_LT (elapsed, std::chrono::milliseconds (500));

        auto handed = stateSizesLogged();
        handed.erase (handed.begin(), handed.begin() + (std::ptrdiff_t) sizesBefore.size());

        if (crafted.reachesTheProcessor)
        {
            EXPECT_EQ (handed, std::vector<std::string> { std::to_string (pluginState.size()) });
            EXPECT_EQ (fresh->getCurrentProgram(), savedProgram);
        }
        else
        {
            EXPECT_EQ (handed, std::vector<std::string> {});
            EXPECT_EQ (fresh->getCurrentProgram(), 0);
        }

        EXPECT_FLOAT_EQ (bypassValue (*fresh), crafted.bypassAfter);

        fresh->getBypassParameter()->setValueNotifyingHost (0.0f);
        const auto audio = render (*fresh, 16, { noteOn (0, 69) });
        EXPECT_GT (rmsLevel (audio, 8 * blockSize, 8 * blockSize), 0.01);
    }
}
