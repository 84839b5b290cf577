/*
 * Checks XmlNesting::isWithinDepth, in its string and byte forms, and XmlNesting::parse against
 * how JUCE's XML parser reads element nesting. Each case pairs a text with its answer for a bound
 * of 3: only what the parser treats as elements counts, so tags inside comments, CDATA or quoted
 * attribute values add no depth, while texts the parser reads in unexpected ways are refused. The
 * byte form must also stop at a zero byte, refuse stray UTF-8 continuation bytes and accept a null
 * pointer, and parse returns null for text deeper than maxDepth or not well formed.
 */
#include "processor/XmlNesting.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
juce::String repeated (const char* text, int times) { return juce::String::repeatedString (text, times); }

// nested (3) is <a><a><a></a></a></a>, three levels deep.
juce::String nested (int depth) { return repeated ("<a>", depth) + repeated ("</a>", depth); }
} // namespace

TEST (XmlNesting, CountsOnlyWhatTheParserReadsAsElements)
{
    struct Case
    {
        const char* what;
        juce::String text;
        bool withinThree;
    };

    const Case cases[] {
        { "depth at the bound", nested (3), true },
        { "depth above the bound", nested (4), false },
        { "siblings do not add up", "<a><b><c/></b><b><c></c></b><b/></a>", true },
        { "self-closing tag at the bound", "<a><b><c><d/></c></b></a>", true },
        { "self-closing with attributes", "<a><b><c><d x=\"1\" y='2' /></c></b></a>", true },
        { "header and processing instruction", "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <?pi x?><a><b><c/></b></a>", true },
        { "comment", "<a><!-- <b><b><b><b> --><b/></a>", true },
        { "CDATA", "<a><b><c><![CDATA[<d><d><d>]]></c></b></a>", true },
        { "quoted > in an attribute", "<a x=\">\"><b y='>'><c><d></d></c></b></a>", false },
        { "quoted /> in an attribute", "<a x=\"/>\"><b x=\"/>\"><c x=\"/>\"><d x=\"/>\">", false },
        { "quoted </a> in an attribute", "<a><b x=\"</b></a>\"><c><d>", false },
        { "empty text", "", true },
        { "not XML at all", "just some text", true },

        // Faults a loose scan of start and end tags fell for: what JUCE's parser does with them.
        { "a quote that is no attribute value is read as text", "<r><a \"" + repeated ("<b>", 5), false },
        { "an unknown entity's name is parsed as markup", "<r>" + repeated ("<a>&</a>;", 5), false },
        { "a numeric reference eats a character", "<r>" + repeated ("<a>&#x4</a>", 5), false },
        { "a document type may declare entities", "<!DOCTYPE a [<!ENTITY e \"x\">]><a/>", false },
        { "a hex reference at the end makes the parser read past it", "<a>&#x4", false },
        { "text after a processing instruction makes the parser loop for ever", "<r><?x?>a</r>", false },
        { "a broken UTF-8 sequence, which the parser steps over whole, hides no comment start",
          juce::String::fromUTF8 ("<r>\xe1<!--") + repeated ("<a>", 5) + "-->" + repeated ("</a>", 5) + "</r>", false },
        { "a sequence cut short by the end of the text, which the parser steps past", juce::String::fromUTF8 ("<r>\xe1"), false },
        { "well-formed multi-byte text", juce::String::fromUTF8 ("<a n=\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb9\">\xc3\xa9<b/></a>"), true },
    };

    // Every case runs through both forms: the string one directly, the byte one on its UTF-8
    // encoding up to the first zero byte.
    for (const auto& c : cases)
    {
        const auto* bytes = c.text.toRawUTF8();
        EXPECT_EQ (XmlNesting::isWithinDepth (c.text, 3), c.withinThree) << c.what;
        EXPECT_EQ (XmlNesting::isWithinDepth (bytes, std::strlen (bytes), 3), c.withinThree) << c.what;
    }
}

TEST (XmlNesting, ByteOverloadRefusesStrayBytesAndStopsAtAZeroByte)
{
    // A stray continuation byte (0xbc) stands for no character the parser and the scan would read
    // alike, so the text is refused; a zero byte ends the text as it ends the parser's.
    const char stray[] = "<r>\xbc" "a>\xbc" "b>\xbc" "c>";
    EXPECT_FALSE (XmlNesting::isWithinDepth (stray, sizeof (stray) - 1, 3));

    const char cut[] = "<r><a>\0<b><c><d>";
    // The zero byte after <r><a> ends the text at depth 2, so the tags after it are never counted.
    EXPECT_TRUE (XmlNesting::isWithinDepth (cut, sizeof (cut) - 1, 3));

    // A null pointer counts as within depth even with a non-zero length.
    EXPECT_TRUE (XmlNesting::isWithinDepth (nullptr, 10, 3));
}

TEST (XmlNesting, ParseRefusesDeepTextAndReadsTheRest)
{
    // One level past maxDepth is refused; exactly maxDepth, even after an XML header, parses and
    // its root is the outermost <a>.
    EXPECT_EQ (XmlNesting::parse (nested (XmlNesting::maxDepth + 1)), nullptr);

    const auto xml = XmlNesting::parse ("<?xml version=\"1.0\"?>" + nested (XmlNesting::maxDepth));
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("a"));

    EXPECT_EQ (XmlNesting::parse ("<a><b>"), nullptr) << "not well formed";
}
