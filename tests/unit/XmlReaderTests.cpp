/*
 * Tests XmlReader::parse, the plug-in's own XML reader, against JUCE's parser and against its
 * limits. Random trees written by JUCE in three formats, and a real preset file, must read back as
 * the tree JUCE reads, compared through describe(), a length-prefixed serialisation of names,
 * attributes and children. Further tests pin down character references, the caps on depth,
 * attributes, distinct names and size, the refusal of document types, entities, binary attributes
 * and trailing junk, and bounded time on megabyte inputs, including names crafted to collide.
 */
#include "XmlTestInputs.h"

#include "processor/XmlReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>

namespace
{
using XmlTestInputs::randomText;
using XmlTestInputs::repeated;

// Default cap of 1 MiB; the reader gets the bytes and their count, so embedded zero bytes reach
// it.
std::unique_ptr<juce::XmlElement> read (const std::string& text, size_t maxBytes = 1024 * 1024)
{
    return XmlReader::parse (text.data(), text.size(), maxBytes);
}

std::string nested (int depth)
{
    return repeated ("<a>", depth) + repeated ("</a>", depth);
}

/** Tag names, attributes in order and children, text elements included: equal descriptions mean
    equal trees. Each string is prefixed with its length, so no content can pass for structure. */
juce::String describe (const juce::XmlElement& element, bool mapCharacters)
{
    // Each string becomes its length, a colon and the text, e.g. "r" gives "1:r" and "" gives
    // "0:", so a name or value holding "=" or ">" cannot pass for structure. With mapCharacters,
    // JUCE's strings first go through asReadBack so they can be compared with this reader's
    // output.
    const auto field = [mapCharacters] (const juce::String& s)
    {
        const auto text = mapCharacters ? XmlTestInputs::asReadBack (s) : s;
        return juce::String (text.length()) + ":" + text;
    };

    juce::String result = "<" + field (element.getTagName());
    for (int i = 0; i < element.getNumAttributes(); ++i)
        result << " " << field (element.getAttributeName (i)) << "=" << field (element.getAttributeValue (i));
    result << ">";

    // Children include JUCE's text elements, which have an empty tag name and a "text" attribute,
    // so text runs must match too.
    for (const auto* child : element.getChildIterator())
        result << describe (*child, mapCharacters);

    return result + "</>";
}

// Up to six attributes per element with random values, and up to four children while depth is
// under 4, so a tree begun at depth 1 nests at most four levels; with withText about one child in
// four is a text element.
std::unique_ptr<juce::XmlElement> randomTree (juce::Random& random, int depth, bool withText)
{
    static const char* names[] { "OrbeluneState", "MoraventParameters", "PARAM", "OrbelunePreset", "Parameters",
                                 "Parameter", "a", "x.y", "_z-1" };
    static const char* attributeNames[] { "id", "value", "presetName", "category", "description", "text", "b" };

    auto element = std::make_unique<juce::XmlElement> (names[random.nextInt ((int) std::size (names))]);

    for (int i = random.nextInt (7); --i >= 0;)
        element->setAttribute (attributeNames[random.nextInt ((int) std::size (attributeNames))], randomText (random, 12));

    if (depth < 4)
    {
        for (int i = random.nextInt (5); --i >= 0;)
        {
            if (withText && random.nextInt (4) == 0)
                element->addTextElement (randomText (random, 10));
            else
                element->addChildElement (randomTree (random, depth + 1, withText).release());
        }
    }

    return element;
}
} // namespace

TEST (XmlReader, ReadsWhatJuceWritesAsJuceReadsIt)
{
    // A fixed seed fixes the 400 trees, so a failure reproduces.
    juce::Random random (2024);
    const juce::XmlElement::TextFormat formats[] { {}, juce::XmlElement::TextFormat().singleLine(),
                                                   juce::XmlElement::TextFormat().withoutHeader() };
    int withForbidden = 0;

    for (int i = 0; i < 400; ++i)
    {
        // JUCE's single-line writer cannot write an element after text (it writes a null line end).
        const auto& format = formats[i % (int) std::size (formats)];
        const auto tree = randomTree (random, 1, format.newLineChars != nullptr);
        const auto text = tree->toString (format);
        SCOPED_TRACE (text.substring (0, 400));

        const auto ours = read (text.toStdString());
        const auto juces = juce::parseXML (text);
        ASSERT_NE (juces, nullptr);
        ASSERT_NE (ours, nullptr);

        // This reader's tree, unmapped, must equal JUCE's tree with its characters mapped the way
        // this reader maps them.
        EXPECT_EQ (describe (*ours, false), describe (*juces, true));
        // Counts trees in which the mapping changed something, i.e. which hold characters XML
        // cannot represent.
        withForbidden += describe (*juces, false) != describe (*juces, true) ? 1 : 0;
    }

    EXPECT_GT (withForbidden, 100) << "the property must cover characters XML cannot hold";
}

TEST (XmlReader, ReadsThePluginsOwnFilesAsJuceDoes)
{
    juce::MemoryBlock preset;
    ASSERT_TRUE (juce::File (ORBELUNE_TEST_DATA_DIR "/MoonlitMonoLeadUser.orbelunepreset").loadFileAsData (preset));
    const std::string text (static_cast<const char*> (preset.getData()), preset.getSize());

    const auto ours = read (text);
    ASSERT_NE (ours, nullptr);
    EXPECT_EQ (describe (*ours, false), describe (*juce::parseXML (juce::String (text)), false));
    // The preset's Parameters element holds 33 children, so the whole list was read.
    EXPECT_EQ (ours->getChildByName ("Parameters")->getNumChildElements(), 33);
}

// Each reference appears in an attribute value and in text, between x and y. Characters XML cannot
// hold, whatever the digits' length or leading zeros, read as U+FFFD, while tab, carriage return
// and valid characters read as themselves.
TEST (XmlReader, ReferencesToCharactersXmlCannotHoldReadAsReplacementCharacters)
{
    const struct { const char* reference; juce::juce_wchar expected; } cases[] {
        { "&#1;", 0xfffd },       { "&#31;", 0xfffd },       { "&#55296;", 0xfffd }, { "&#xDFFF;", 0xfffd },
        { "&#65534;", 0xfffd },   { "&#xffff;", 0xfffd },    { "&#0;", 0xfffd },     { "&#1114112;", 0xfffd },
        { "&#000000000000000000000000000001;", 0xfffd }, { "&#99999999999999999999999;", 0xfffd },
        { "&#9;", '\t' },         { "&#13;", '\r' },         { "&#65533;", 0xfffd }, { "&#x1F600;", 0x1f600 },
        { "&#1114111;", 0x10ffff }, { "&#65;", 'A' },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.reference);
        const auto xml = read (std::string ("<a v=\"x") + c.reference + "y\">x" + c.reference + "y</a>");
        ASSERT_NE (xml, nullptr);
        const auto expected = "x" + juce::String::charToString (c.expected) + "y";
        EXPECT_EQ (xml->getStringAttribute ("v"), expected);
        EXPECT_EQ (xml->getAllSubText(), expected);
    }

    // Only references are mapped: an escaped ampersand before the same characters is plain text.
    EXPECT_EQ (read ("<a v=\"&amp;#1;\"/>")->getStringAttribute ("v"), "&#1;");
    EXPECT_EQ (read ("<a v=\"&#1\"/>"), nullptr) << "a reference without its ';'";
    EXPECT_EQ (read ("<a v=\"&#;\"/>"), nullptr);
}

TEST (XmlReader, RefusesWhatNoPluginDocumentHolds)
{
    // Root r plus children n0, n1, …, so names (n) holds exactly n distinct element names.
    const auto names = [] (int count)
    {
        std::string text = "<r>";
        for (int i = 0; i < count - 1; ++i)
            text += "<n" + std::to_string (i) + "/>";
        return text + "</r>";
    };
    const auto attributes = [] (int count)
    {
        std::string text = "<r";
        for (int i = 0; i < count; ++i)
            text += " a" + std::to_string (i) + "=\"\"";
        return text + "/>";
    };
    // "<r>" and "</r>" take 7 bytes, so sized (1000) is exactly 1000 bytes of text.
    const auto sized = [] (size_t size) { return "<r>" + std::string (size - 7, 'x') + "</r>"; };

    const struct
    {
        const char* what;
        std::string text;
        bool reads;
        // Each cap is tried at its limit and one past it: depth 32, 64 attributes, 1024 distinct
        // names and maxBytes.
        size_t maxBytes = 1024 * 1024;
    } cases[] {
        { "nested 32 levels deep", nested (32), true },
        { "nested 33 levels deep", nested (33), false },
        { "64 attributes", attributes (64), true },
        { "65 attributes", attributes (65), false },
        { "1,024 distinct names", names (1024), true },
        { "1,025 distinct names", names (1025), false },
        { "exactly the size cap", sized (1000), true, 1000 },
        { "one byte over the size cap", sized (1001), false, 1000 },
        // As JUCE's writer frames a text, with its closing zero: the bound is the text's own size.
        { "1 MiB of text and its closing zero", sized (1048576) + '\0', true, 1048576 },
        { "1 MiB and a byte of text and its closing zero", sized (1048577) + '\0', false, 1048576 },
        // An attribute JUCE would read as binary data of the size it declares.
        { "a binary attribute", "<r><a id=\"x\" base64:value=\"-1.AAAA\"/></r>", false },
        { "a binary attribute without a name after the prefix", "<r base64:=\"1.A\"/>", false },
        { "names that JUCE reads as text", "<r base64=\"1.A\" Base64:a=\"1.A\" a.base64:b=\"1.A\"/>", true },
        { "a document type", "<!DOCTYPE r><r/>", false },
        { "an entity declared", "<!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>", false },
        { "entities that expand a billion times",
          "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
          "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]><r>&c;</r>", false },
        { "an external entity", "<!DOCTYPE r [<!ENTITY e SYSTEM \"/etc/passwd\">]><r>&e;</r>", false },
        { "an undeclared entity", "<r>&e;</r>", false },
        { "a declared encoding cannot change UTF-8", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r v=\"\xe9\"/>", false },
        { "text after a processing instruction", "<r><?x?>text</r>", true },
        { "a zero byte ends the text", std::string ("<r/>\0junk", 9), true },
        { "a zero byte cuts an element short", std::string ("<r>\0</r>", 8), false },
        { "empty", "", false },
        { "junk after the root", "<r/>junk", false },
        { "two roots", "<r/><r/>", false },
        { "unclosed", "<r><a></r>", false },
    };

    // A null result is a refusal; each case states whether its text must read.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (read (c.text, c.maxBytes) != nullptr, c.reads);
    }

    // Every crafted state text from XmlTestInputs must be refused at the default cap.
    for (const auto& crafted : XmlTestInputs::craftedStateTexts())
    {
        SCOPED_TRACE (crafted.what);
        EXPECT_EQ (read (crafted.text), nullptr);
    }
}

TEST (XmlReader, KeepsTextRunsAsJuceDoes)
{
    // Forms the plug-in never writes, read as JUCE's own parser reads them.
    for (const auto* text : { "<r>  <a/>\r\n </r>", "<r> x <!-- c --> y\r\nz\r</r>", "<r><![CDATA[ ]]>a<![CDATA[<b>]]></r>",
                              "<?xml version=\"1.0\"?>\n<!-- c --><?p?>\n<r><!-- c --> <?p?> <a/></r>" })
    {
        SCOPED_TRACE (text);
        const auto xml = read (text);
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (describe (*xml, false), describe (*juce::parseXML (juce::String (text)), false));
    }

    // JUCE's parser would read this one for ever; a processing instruction ends a run of text.
    const auto xml = read ("<r>a<b/>&amp;<?p?>c</r>");
    ASSERT_NE (xml, nullptr);
    // Root r with text "a", element b, text "&" decoded from &amp;, then a new text "c" after the
    // processing instruction; the "0:" tags are text elements.
    EXPECT_EQ (describe (*xml, false), "<1:r><0: 4:text=1:a></><1:b></><0: 4:text=1:&></><0: 4:text=1:c></></>");
}

TEST (XmlReader, LargestDocumentsTakeLinearTime)
{
    // Each is a megabyte; a step that rescans or walks a list per item would take minutes here.
    const auto megabyte = [] (const std::string& head, const std::string& item, const std::string& tail)
    {
        // Repeats the item as many whole times as fit, so each text is at most 1 MiB: with "<r>",
        // "<c/>" and "</r>" that is (1048576 - 7) / 4 = 262142 items.
        return head + repeated (item, (int) ((1024 * 1024 - head.size() - tail.size()) / item.size())) + tail;
    };

    const struct { const char* what; std::string text; bool reads; } cases[] {
        { "siblings", megabyte ("<r>", "<c/>", "</r>"), true },
        { "siblings at the depth bound", megabyte (repeated ("<a>", 31), "<c/>", repeated ("</a>", 31)), true },
        { "text split by comments", megabyte ("<r>", "x<!---->", "</r>"), true },
        { "references to map", megabyte ("<r v=\"", "&#1;", "\"/>"), true },
        { "references never ended", megabyte ("<r v=\"", "&#1", "\"/>"), false },
        { "ampersands", megabyte ("<r>", "&", "</r>"), false },
        { "distinct names", [] { std::string t = "<r>"; for (int i = 0; t.size() < 1000000; ++i) t += "<n" + std::to_string (i) + "/>"; return t + "</r>"; }(), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ (read (c.text) != nullptr, c.reads);
        // A limit of 5 s of wall time per case.
        EXPECT_LT (std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count(), 5.0);
    }
}

TEST (XmlReader, NamesCraftedToCollideCostWhatOrdinaryNamesCost)
{
    // 1 MiB states that are mostly names already seen; under an unkeyed hash the crafted ones all
    // share one bucket and the crafted state takes several times as long. Timed in this thread's
    // processor time, the fastest of five, so a busy machine does not decide the result.
    const auto threadSeconds = []
    {
        // CLOCK_THREAD_CPUTIME_ID counts only this thread's processor time, so time the thread
        // spends waiting does not count.
        timespec now {};
        ::clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
        return (double) now.tv_sec + (double) now.tv_nsec * 1.0e-9;
    };

    const auto fastestRead = [&threadSeconds] (const std::vector<std::string>& names)
    {
        // A 1 MiB state text built from the given names.
        const auto text = XmlTestInputs::textOfNames (names, 1048576);
        auto fastest = 1.0e9;

        for (int i = 0; i < 5; ++i)
        {
            const auto start = threadSeconds();
            EXPECT_NE (read (text), nullptr);
            fastest = std::min (fastest, threadSeconds() - start);
        }

        return fastest;
    };

    const auto ordinary = fastestRead (XmlTestInputs::ordinaryNames());
    const auto crafted = fastestRead (XmlTestInputs::namesCraftedToCollide());
    // Names crafted to collide must cost less than 1.5 times ordinary ones.
    EXPECT_LT (crafted, 1.5 * ordinary) << "ordinary " << ordinary * 1000.0 << " ms, crafted " << crafted * 1000.0 << " ms";
}
