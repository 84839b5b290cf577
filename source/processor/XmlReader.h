#pragma once

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include <memory>

/** Reads XML that comes from outside the plug-in (a host's state block, a user preset file) into
    a juce::XmlElement. Built on expat, which is made for untrusted input: it never recurses, refuses
    malformed and overlong UTF-8 and runs in time linear in its input; the element tree is built from
    its events without recursion either. For everything the plug-in writes, the result is what
    JUCE's own parser gives: attributes in document order, a text element for each run of text that
    is not only white space (comments do not split a run), a CDATA section as a text element of its
    own, line ends read as "\n". */
namespace XmlReader
{
    /** A saved state or a preset file is 3 elements deep. The bound also keeps JUCE's recursive
        walks over the result (its destructor, juce::ValueTree::fromXml) shallow. */
    constexpr int maxDepth = 32;

    /** The plug-in writes at most 6 attributes on one element. */
    constexpr int maxAttributesPerElement = 64;

    /** Element and attribute names become juce::Identifiers, kept in JUCE's global string pool,
        which takes time linear in its size to add one: a document is refused when it brings more
        distinct names than this. The plug-in's documents use about 20. */
    constexpr int maxDistinctNames = 1024;

    /** juce::ValueTree::fromXml turns an attribute whose name starts with this into binary data of
        whatever size its text declares: base64:x="-1.AAAA" asks for more memory than there is and
        ends the host, base64:x="1000000000.A" takes gigabytes, which the next save writes back
        out. The plug-in never writes such an attribute, so a document holding one is refused
        whole: dropping the attribute alone would apply the rest of a document that no version of
        the plug-in wrote, and could leave a sound half set. Matched as JUCE matches it, case and all. */
    constexpr const char* binaryAttributePrefix = "base64:";

    /** Parses UTF-8 text, which ends at numBytes or at its first zero byte, as a juce::String
        ends (so a text passed with its closing zero is measured without it). Null when the text is
        longer than maxBytes, is not well formed, nests deeper than maxDepth, has an element with
        more than maxAttributesPerElement attributes or more than maxDistinctNames names, has an
        attribute whose name starts with binaryAttributePrefix, or has a document type declaration
        (so no entity is ever declared or read from another file).

        JUCE's writer gives a character that XML 1.0 forbids (a control character, a lone surrogate,
        U+FFFE, U+FFFF) as a character reference such as "&#1;", which no XML parser accepts: every
        reference to a character outside XML's range is read as U+FFFD, so such a file still loads. */
    std::unique_ptr<juce::XmlElement> parse (const void* utf8Text, size_t numBytes, size_t maxBytes);

    /** The document as a juce::ValueTree, for the plug-in's state and its preset files: the text is
        read by parse() before juce::ValueTree::fromXml sees it, since fromXml decodes a "base64:"
        attribute at whatever size it declares and parse() refuses those. An invalid tree wherever
        parse() gives null. */
    juce::ValueTree parseTree (const void* utf8Text, size_t numBytes, size_t maxBytes);
}
