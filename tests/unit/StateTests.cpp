/*
 * Tests the processor's saved state: the block getStateInformation writes, and how
 * setStateInformation reads such blocks back. The blocks come from the processor itself, from a
 * file saved by the first release, from hand-built ValueTrees, or are truncated, random or
 * crafted. Every test works through the ProcessorFixture's processor, its setParameter and
 * parameter helpers and its log text. blockOf and stateOf turn a tree or the processor's state
 * into a block, and allParameterValues snapshots every parameter's normalized value so a refused
 * restore can be shown to change nothing. Restores of crafted text run on a small-stack thread
 * under a deadline.
 */
#include "ProcessorFixture.h"
#include "XmlTestInputs.h"

#include "processor/XmlReader.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <set>
#include <thread>

namespace
{
juce::MemoryBlock blockOf (const juce::ValueTree& tree)
{
    juce::MemoryBlock block;
    // copyXmlToBinary writes the binary form that setStateInformation expects: a four-byte tag, a
    // four-byte length, the XML text and a closing zero.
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
    // getValue gives each parameter's normalized value, so two vectors compare equal only if every
    // parameter matches in processor order.
    for (auto* parameter : p.getParameters())
        values.push_back (parameter->getValue());
    return values;
}

/** Restores on a thread with a small stack, as a recursive reader would overflow it, and returns
    the seconds the restore took. A restore that has not come back within 10 s may never: its
    thread cannot be joined, so the test fails there and the process ends rather than waiting for
    CTest's timeout. */
double restoreWithDeadline (MoraventAudioProcessor& processor, const juce::MemoryBlock& block)
{
    struct SmallStackThread : juce::Thread
    {
        SmallStackThread (MoraventAudioProcessor& p, const juce::MemoryBlock& b)
            : juce::Thread ("state restore", 512 * 1024), target (p), data (b) {}

        void run() override { target.setStateInformation (data.getData(), (int) data.getSize()); }

        MoraventAudioProcessor& target;
        // Held by reference, so the caller's block must outlive the thread; waiting for the thread
        // to exit before returning keeps that true.
        const juce::MemoryBlock& data;
    };

    auto restore = std::make_unique<SmallStackThread> (processor, block);
    const auto start = std::chrono::steady_clock::now();

    if (! restore->startThread())
    {
        ADD_FAILURE() << "no thread for the restore";
        return 0.0;
    }

    if (! restore->waitForThreadToExit (10000))
    {
        ADD_FAILURE() << "the restore has not come back after 10 s";
        // std::_Exit does not flush stdio, so the failure text is flushed first or it could be
        // lost. Exiting also skips the thread object's destructor, which would otherwise try to
        // stop the stuck thread.
        std::fflush (stdout);
        std::_Exit (EXIT_FAILURE);
    }

    // Measured from just before the thread starts, so thread start-up counts toward the time.
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}
} // namespace

using StateTest = ProcessorFixture;

TEST_F (StateTest, BlockIsBinaryXmlOnOneLine)
{
    processor.setCurrentProgram (3);
    const auto block = stateOf (processor);
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());

    // More than 9 bytes means the 8-byte header, the closing zero and at least one byte of text
    // are all present before any of them is read.
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) bytes, 4), "VC2!");
    // The length is little-endian in bytes 4 to 7. For a length of 300 the block must be 8 + 300 +
    // 1 = 309 bytes.
    const auto length = (juce::uint32) bytes[4] | ((juce::uint32) bytes[5] << 8) | ((juce::uint32) bytes[6] << 16) | ((juce::uint32) bytes[7] << 24);
    EXPECT_EQ (block.getSize(), (size_t) length + 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    // Only the stored length is decoded, so the closing zero is left out of the text.
    const auto text = juce::String::fromUTF8 ((const char*) bytes + 8, (int) length);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <OrbeluneState version=\"1.0.0\" factoryPresetIndex=\"3\" presetName=\"Neon Glass Pluck\"><MoraventParameters"))
        << text.substring (0, 200);
    // Neither a carriage return nor a line feed may appear, so the whole document sits on one
    // line.
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
    // The fixture's log writes one entry per save, ending in a CRLF line end.
    EXPECT_TRUE (logText().contains (" | getStateInformation\r\n"));
}

TEST_F (StateTest, RoundTripRestoresEveryParameterAndTheFirstLaunchRecord)
{
    processor.setCurrentProgram (5);
    // The plain values set here differ from preset 5's own, so the restore must bring back the
    // edits and not just reload the preset.
    setParameter ("filter.cutoff", 1234.0f);
    setParameter ("ui.theme", 1.0f);
    setParameter ("ui.size", 110.0f);
    setParameter ("ui.hints", 0.0f);
    // These first-launch properties live on the parameter tree itself, so they travel inside the
    // MoraventParameters element.
    processor.apvts.state.setProperty ("orbeluneTourSeen", true, nullptr);
    processor.apvts.state.setProperty ("orbeluneLaunchCount", 4, nullptr);
    const auto saved = allParameterValues (processor);
    const auto block = stateOf (processor);

    // A fresh processor has nothing of the first one's state, so everything compared below must
    // come from the block.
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

TEST_F (StateTest, StateSavedByTheFirstReleaseRestoresEveryValue)
{
    // Saved by version 1.0.0 as it shipped (factory preset 5, four sound parameters and two editor
    // parameters edited, part of the first-launch record set), before its reader changed.
    juce::MemoryBlock block;
    // The file sits under ORBELUNE_TEST_DATA_DIR and must be readable, or there is nothing to
    // compare.
    ASSERT_TRUE (juce::File (ORBELUNE_TEST_DATA_DIR "/OrbeluneState-1.0.0-GravityBassEdited.bin").loadFileAsData (block));

    // What the block holds, read by JUCE's own parser as the version that saved it read it back.
    const auto reference = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (reference, nullptr);
    const auto* stored = reference->getChildByName ("MoraventParameters");
    ASSERT_NE (stored, nullptr);

    processor.setStateInformation (block.getData(), (int) block.getSize());

    int compared = 0;
    for (auto* child : stored->getChildWithTagNameIterator ("PARAM"))
    {
        const auto id = child->getStringAttribute ("id");
        SCOPED_TRACE (id);
        auto* restored = processor.apvts.getParameter (id);
        ASSERT_NE (restored, nullptr);
        // Both sides are compared as plain values after passing through the normalized range. A
        // stored value the range snaps or clamps then matches what the parameter can actually
        // hold, rather than the raw text.
        EXPECT_EQ (restored->convertFrom0to1 (restored->getValue()),
                   restored->convertFrom0to1 (restored->convertTo0to1 ((float) child->getDoubleAttribute ("value"))));
        ++compared;
    }
    // Every one of the 36 PARAM children must have been matched to a parameter, so no stored value
    // is silently skipped.
    EXPECT_EQ (compared, 36);

    EXPECT_FLOAT_EQ (parameter ("filter.cutoff"), 1234.0f);
    EXPECT_FLOAT_EQ (parameter ("osc2.fine"), -17.0f);
    EXPECT_FLOAT_EQ (parameter ("ui.size"), 110.0f);
    const auto current = processor.presetManager.getCurrentPreset();
    EXPECT_EQ (current.currentFactoryIndex, 5);
    EXPECT_EQ (current.currentPresetName, "Gravity Bass");
    EXPECT_TRUE ((bool) processor.apvts.state.getProperty ("orbeluneTourSeen"));
    // The stored launch count is 3, which shows that the first-launch record is restored from an
    // old block as well.
    EXPECT_EQ ((int) processor.apvts.state.getProperty ("orbeluneLaunchCount"), 3);
}

TEST_F (StateTest, UserPresetStateComesBackAsTheLastFactoryPreset)
{
    processor.setCurrentProgram (7);
    setParameter ("osc1.level", 0.25f);
    // Saving makes the current preset a user preset, but the block still records factory index 7
    // as the preset last loaded.
    processor.presetManager.saveCurrentAsUserPreset();
    ASSERT_FALSE (processor.presetManager.getCurrentPreset().isFactoryPreset);
    const auto block = stateOf (processor);

    processor.setCurrentProgram (0);
    // Loading preset 0 first means that preset 7 can only come back from the block.
    processor.setStateInformation (block.getData(), (int) block.getSize());
    const auto current = processor.presetManager.getCurrentPreset();
    EXPECT_EQ (current.currentFactoryIndex, 7);
    EXPECT_EQ (current.currentPresetName, "Waterline Arp");
    EXPECT_TRUE (current.isFactoryPreset);
    // A default-constructed File means no user preset file is attached after the restore.
    EXPECT_EQ (current.userPresetFile, juce::File());
    EXPECT_FLOAT_EQ (parameter ("osc1.level"), 0.25f);
}

TEST_F (StateTest, StoredIndexIsClampedIntoTheTable)
{
    // 40 is clamped to 16, the last of the 17 table entries, and -2 to 0. A missing index falls
    // back to 0, and the text 12abc yields its leading digits, 12.
    const struct { juce::var index; int expected; } cases[] = { { 40, 16 }, { -2, 0 }, { juce::var(), 0 }, { "12abc", 12 } };

    for (const auto& c : cases)
    {
        // Starting each case from preset 9 makes any change of program visible, whichever index is
        // expected.
        processor.setCurrentProgram (9);
        juce::ValueTree state ("OrbeluneState");
        state.setProperty ("version", "1.0.0", nullptr);
        if (! c.index.isVoid())
            state.setProperty ("factoryPresetIndex", c.index, nullptr);

        // Set after the preset load, because loading a preset sets the cutoff too. Since the state
        // carries no parameter tree, the restore must leave 4321 in place.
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
    // copyState gives a separate tree. Its children are shared ValueTree handles, so setting a
    // property through the loop variable edits that copy.
    auto parameters = processor.apvts.copyState();
    for (auto child : parameters)
        if (child.getProperty ("id") == "amp.release")
            child.setProperty ("value", 2.5, nullptr);

    // The block's root is the parameter tree itself, not an OrbeluneState, so it carries no preset
    // index or name.
    const auto block = blockOf (parameters);
    processor.setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_FLOAT_EQ (parameter ("amp.release"), 2.5f);
    // Preset 11 and its name are kept while amp.release still changes, so a bare tree touches only
    // parameter values.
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
        // A finite value set in the same tree shows that the rest of the tree is still applied
        // while the non-finite entries are skipped.
        if (child.getProperty ("id") == "amp.decay")
            child.setProperty ("value", 1.5, nullptr);
    }

    // JUCE binds a child to a parameter by its "id" whatever the child's type.
    juce::ValueTree other ("X");
    other.setProperty ("id", "filter.resonance", nullptr);
    other.setProperty ("value", "nan", nullptr);
    // The child's type is X, yet its id makes JUCE bind it to filter.resonance, so its NaN must be
    // refused as well.
    parameters.appendChild (other, nullptr);

    juce::ValueTree state ("OrbeluneState");
    state.appendChild (parameters, nullptr);
    const auto block = blockOf (state);
    processor.setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_FLOAT_EQ (parameter ("filter.cutoff"), 3000.0f);
    EXPECT_FLOAT_EQ (parameter ("lfo.rate"), 2.0f);
    EXPECT_FLOAT_EQ (parameter ("amp.decay"), 1.5f);
    EXPECT_FLOAT_EQ (parameter ("filter.resonance"), 0.4f);
    // No parameter may end up holding a NaN or an infinity, including any the tree did not
    // mention.
    for (auto* p : processor.getParameters())
        EXPECT_TRUE (std::isfinite (p->getValue()));
}

TEST_F (StateTest, RestoreKeepsOnlyWhatThePluginKnows)
{
    // The plug-in's own state with everything a restored tree could bring besides: unknown
    // properties and children, a parameter given twice, under another type, without a value, and
    // first-launch properties written as no version writes them.
    processor.setCurrentProgram (2);
    setParameter ("amp.release", 1.25f);
    setParameter ("osc2.level", 0.5f);
    auto parameters = processor.apvts.copyState();
    // A thousand '>' characters must be escaped when written, and the property is unknown, so it
    // must be dropped.
    parameters.setProperty ("orbeluneNote", juce::String::repeatedString (">", 1000), nullptr);
    // Written as the text yes, which is read as true and saved back as 1.
    parameters.setProperty ("orbeluneTourSeen", "yes", nullptr);
    // A number beyond int's range followed by a word; the next save stores it as the largest int
    // minus one.
    parameters.setProperty ("orbeluneLaunchCount", "99999999999 launches", nullptr);
    parameters.setProperty ("orbeluneDonateAsked", "0", nullptr);

    for (auto child : parameters)
    {
        child.setProperty ("note", "<&>", nullptr);
        child.appendChild (juce::ValueTree ("Inside"), nullptr);

        if (child.getProperty ("id") == "filter.cutoff")
            child.setProperty ("value", "  2500.0 Hz", nullptr);
        if (child.getProperty ("id") == "lfo.amount")
            child.removeProperty ("value", nullptr);
    }

    const auto withId = [] (const char* type, const char* id, const juce::var& value)
    {
        juce::ValueTree child (type);
        child.setProperty ("id", id, nullptr);
        child.setProperty ("value", value, nullptr);
        return child;
    };
    parameters.appendChild (withId ("PARAM", "osc2.level", 0.75), nullptr);
    // Its type is Other, yet it binds to amp.release because of its id, and being later it
    // overrides the 1.25 set above.
    parameters.appendChild (withId ("Other", "amp.release", 2.5), nullptr);
    // An id that names no parameter and an element of an unknown type must both be ignored.
    parameters.appendChild (withId ("PARAM", "no.such", 1.0), nullptr);
    parameters.appendChild (juce::ValueTree ("Unknown").setProperty ("x", 1, nullptr), nullptr);

    juce::ValueTree state ("OrbeluneState");
    state.setProperty ("factoryPresetIndex", 2, nullptr);
    state.appendChild (parameters, nullptr);
    const auto block = blockOf (state);
    processor.setStateInformation (block.getData(), (int) block.getSize());

    // JUCE sets a parameter from each child carrying its id in turn, so the last one decides.
    EXPECT_FLOAT_EQ (parameter ("osc2.level"), 0.75f);
    EXPECT_FLOAT_EQ (parameter ("amp.release"), 2.5f);
    EXPECT_FLOAT_EQ (parameter ("filter.cutoff"), 2500.0f);
    auto* lfoAmount = processor.apvts.getParameter ("lfo.amount");
    // With no value attribute, lfo.amount takes its default plain value rather than keeping what
    // it held before.
    EXPECT_FLOAT_EQ (parameter ("lfo.amount"), lfoAmount->convertFrom0to1 (lfoAmount->getDefaultValue())) << "a missing value is the default";
    const auto restored = allParameterValues (processor);

    // What the next save holds: the 36 parameters, each with its id and value, and the
    // first-launch record as it is read.
    const auto again = stateOf (processor);
    const auto saved = juce::AudioProcessor::getXmlFromBinary (again.getData(), (int) again.getSize());
    ASSERT_NE (saved, nullptr);
    const auto* savedParameters = saved->getChildByName ("MoraventParameters");
    ASSERT_NE (savedParameters, nullptr);
    // Only the three first-launch properties survive on the parameter element; the unknown note is
    // dropped.
    ASSERT_EQ (savedParameters->getNumAttributes(), 3);
    EXPECT_EQ (savedParameters->getStringAttribute ("orbeluneTourSeen"), "1");
    EXPECT_EQ (savedParameters->getStringAttribute ("orbeluneLaunchCount"), juce::String (std::numeric_limits<int>::max() - 1));
    EXPECT_EQ (savedParameters->getStringAttribute ("orbeluneDonateAsked"), "0");

    std::set<juce::String> ids;
    for (const auto* child : savedParameters->getChildIterator())
    {
        EXPECT_EQ (child->getTagName(), "PARAM");
        // JUCE writes a value into a child restored without one only when its parameter moves.
        const auto numAttributes = child->getNumAttributes();
        EXPECT_TRUE (numAttributes == 2 || (numAttributes == 1 && child->getStringAttribute ("id") == "lfo.amount"));
        EXPECT_EQ (child->getAttributeName (0), "id");
        EXPECT_TRUE (numAttributes < 2 || child->getAttributeName (1) == "value");
        // The Inside children and the note attribute are gone, so only id and value remain on each
        // PARAM.
        EXPECT_EQ (child->getNumChildElements(), 0);
        ids.insert (child->getStringAttribute ("id"));
    }
    // Both checks are needed: 36 distinct ids together with 36 children means the duplicate and
    // the unknown entries were all dropped.
    EXPECT_EQ (ids.size(), 36u);
    EXPECT_EQ (savedParameters->getNumChildElements(), 36);

    // And it restores to the same values, in a fresh processor too.
    MoraventAudioProcessor fresh;
    fresh.setStateInformation (again.getData(), (int) again.getSize());
    // A fresh processor restored from the re-saved block must match what the messy restore
    // produced.
    EXPECT_EQ (allParameterValues (fresh), restored);
}

TEST_F (StateTest, BadBlocksChangeNothingButAreLogged)
{
    processor.setCurrentProgram (4);
    setParameter ("filter.cutoff", 5555.0f);
    const auto before = allParameterValues (processor);
    const auto good = stateOf (processor);

    std::vector<juce::MemoryBlock> bad;
    // Sizes 0 to 8 cut the header short; size 8 keeps the whole header but no text.
    for (size_t size = 0; size <= 8; ++size)
        bad.emplace_back (good.getData(), size);
    juce::Random random (42);
    // 300 bytes from a fixed seed, so any failure repeats on the next run.
    juce::MemoryBlock noise (300);
    random.fillBitsRandomly (noise.getData(), noise.getSize());
    bad.push_back (noise);
    bad.emplace_back (good.getData(), good.getSize() / 2);
    auto wrongMagic = good;
    static_cast<char*> (wrongMagic.getData())[0] = 'X';
    bad.push_back (wrongMagic);
    // A valid block whose root is neither the state nor a parameter tree.
    bad.push_back (blockOf (juce::ValueTree ("SomethingElse")));

    std::vector<std::pair<const void*, int>> spans;
    for (const auto& block : bad)
        spans.emplace_back (block.getData(), (int) block.getSize());
    spans.emplace_back (nullptr, 0);
    // A null pointer with a nonzero size must be refused without reading through it.
    spans.emplace_back (nullptr, 100);  // a host that passes no data with a size

    processor.setCurrentProgram (4);
    setParameter ("filter.cutoff", 5555.0f);
    for (const auto& [data, size] : spans)
    {
        processor.setStateInformation (data, size);
        EXPECT_EQ (allParameterValues (processor), before) << size;
        EXPECT_EQ (processor.getCurrentProgram(), 4);
        // Each attempt is logged with the size the host passed, including 100 for the null
        // pointer.
        EXPECT_TRUE (logText().contains (" | setStateInformation bytes=" + juce::String (size) + "\r\n"));
    }
}

TEST_F (StateTest, CraftedBlocksAreRefusedQuicklyOnASmallStack)
{
    processor.setCurrentProgram (6);
    setParameter ("filter.cutoff", 2345.0f);
    const auto before = allParameterValues (processor);

    for (const auto& crafted : XmlTestInputs::craftedStateTexts())
    {
        SCOPED_TRACE (crafted.what);
        // stateBlockOf wraps each crafted text in the binary form, so the text is what the reader
        // sees.
        const auto block = XmlTestInputs::stateBlockOf (crafted.text);

        // Under one second is required, well inside restoreWithDeadline's ten, so an input that is
        // slow but finishes is caught too.
        EXPECT_LT (restoreWithDeadline (processor, block), 1.0);
        EXPECT_EQ (allParameterValues (processor), before);
        EXPECT_EQ (processor.getCurrentProgram(), 6);
        EXPECT_TRUE (logText().contains (" | setStateInformation bytes=" + juce::String ((int) block.getSize()) + "\r\n"));
    }
}

TEST_F (StateTest, NestingAndSizeAreBoundedAtTheirLimits)
{
    // A bare parameter tree that sets the cutoff to 5000, with a chain of elements inside it
    // (the tree is level 1) or padded by an attribute to a given size of text.
    const juce::String head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <MoraventParameters pad=\"";
    const juce::String tail = "\"><PARAM id=\"filter.cutoff\" value=\"5000.0\"/></MoraventParameters>";
    const auto nestedTo = [&] (int depth)
    {
        // Drops the 21 characters of the closing tag, then nests depth minus 2 open elements
        // around one empty one. For depth 32 that is 31 elements, the deepest at level 32,
        // counting the tree as level 1.
        return head + tail.dropLastCharacters (21) + juce::String::repeatedString ("<a>", depth - 2) + "<a/>"
             + juce::String::repeatedString ("</a>", depth - 2) + "</MoraventParameters>";
    };
    const auto sized = [&] (int size)
    {
        // Pads with ASCII x so the whole text is exactly size characters, which here is also its
        // size in UTF-8 bytes.
        return head + juce::String::repeatedString ("x", size - head.length() - tail.length()) + tail;
    };

    // The block JUCE's writer makes of the text, which is already in its single-line form.
    const auto writtenByJuce = [] (const juce::String& text, bool lengthCountsTheZero)
    {
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (text), block);
        EXPECT_EQ (block.getSize(), (size_t) text.getNumBytesAsUTF8() + 9);
        // The text must come through the writer unchanged, so each case's size and nesting are
        // exactly the ones intended.
        EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9), text);

        if (lengthCountsTheZero)
        {
            // Rewrites the little-endian length to include the closing zero, a form a reader must
            // also accept.
            const auto length = (juce::uint32) text.getNumBytesAsUTF8() + 1;
            for (size_t i = 0; i < 4; ++i)
                block[4 + i] = (char) (length >> (8 * i));
        }

        return block;
    };

    const struct { const char* what; juce::String text; bool reads; bool lengthCountsTheZero = false; } cases[] {
        { "nested to the bound", nestedTo (32), true },
        { "nested one level deeper", nestedTo (33), false },
        { "text of 1 MiB", sized (1048576), true },
        { "text of 1 MiB, its stored length counting the closing zero", sized (1048576), true, true },
        { "text of 1 MiB and a byte", sized (1048577), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Reset before each case, so 5000 can only come from this case's own block.
        setParameter ("filter.cutoff", 2345.0f);
        const auto block = writtenByJuce (c.text, c.lengthCountsTheZero);
        processor.setStateInformation (block.getData(), (int) block.getSize());
        EXPECT_FLOAT_EQ (parameter ("filter.cutoff"), c.reads ? 5000.0f : 2345.0f);
    }
}

TEST_F (StateTest, StatesHoldingAnyTextReadBackEqual)
{
    // A name or a stored property may hold characters that XML cannot: they come back as U+FFFD.
    MoraventAudioProcessor restored;
    // A fixed seed keeps the 150 rounds repeatable.
    juce::Random random (1108);

    for (int i = 0; i < 150; ++i)
    {
        const auto name = XmlTestInputs::randomText (random, 24);
        const auto note = XmlTestInputs::randomText (random, 24);
        SCOPED_TRACE (i);

        auto current = processor.presetManager.getCurrentPreset();
        current.currentPresetName = name;
        processor.presetManager.setCurrentPreset (current);
        processor.apvts.state.setProperty ("orbeluneNote", note, nullptr);
        // Roughly one parameter in four gets a random plain value each round, so restores carry
        // changing mixes of values.
        for (auto* p : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p); ranged != nullptr && random.nextInt (4) == 0)
                setParameter (ranged->getParameterID().toRawUTF8(), ranged->convertFrom0to1 (random.nextFloat()));

        const auto block = stateOf (processor);
        // The same restored processor is reused, so each round also shows that one restore
        // replaces what the previous round left.
        restored.setStateInformation (block.getData(), (int) block.getSize());

        const auto saved = allParameterValues (processor), back = allParameterValues (restored);
        // Compared within 1e-6, not exactly, so a tiny rounding difference in a value through the
        // text form is tolerated.
        for (size_t k = 0; k < saved.size(); ++k)
            EXPECT_NEAR (back[k], saved[k], 1.0e-6f) << k;

        // The name is written and never restored, and a restore keeps no property it does not
        // know: the reader shows that both came through.
        const auto xml = XmlReader::parse (static_cast<const char*> (block.getData()) + 8, block.getSize() - 9, block.getSize());
        ASSERT_NE (xml, nullptr);
        // asReadBack gives the text expected after characters XML cannot hold have become U+FFFD.
        EXPECT_EQ (xml->getStringAttribute ("presetName"), XmlTestInputs::asReadBack (name));
        ASSERT_NE (xml->getChildByName ("MoraventParameters"), nullptr);
        EXPECT_EQ (xml->getChildByName ("MoraventParameters")->getStringAttribute ("orbeluneNote"), XmlTestInputs::asReadBack (note));
        // The unknown property was written to the block but must not reach the restored tree.
        EXPECT_FALSE (restored.apvts.state.hasProperty ("orbeluneNote"));
    }
}

TEST_F (StateTest, SavingOnAnotherThreadWhilePresetsChange)
{
    std::atomic<bool> done { false };
    // Saves and parses as fast as it can while the main thread switches presets, so a save may
    // land in the middle of a load.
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
            // The previous preset wraps around: for index 0 it is entry 16, as the loads cycle
            // through 0 to 16.
            ASSERT_TRUE (name == presets[(size_t) index].name || name == presets[(size_t) (index + 16) % 17].name) << name;
        }
    });

    for (int i = 0; i < 300; ++i)
        processor.presetManager.loadFactoryPreset (i % 17);

    // Ends the saver's loop, and the join waits until its last save has finished.
    done = true;
    saver.join();
}
