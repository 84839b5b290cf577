#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** Guards JUCE's recursive XML parser against crafted input (saved state blocks, preset files):
    text nested deeper than a real document ever is would overflow the stack while parsing. */
namespace XmlNesting
{
    /** A saved state or a preset file is 3 elements deep; this leaves ample room. */
    constexpr int maxDepth = 32;

    /** True when JUCE's XML parser, reading this UTF-8 text, would nest no element deeper than
        maxDepthAllowed. False also for text it would read past the end of or never finish, for a
        broken UTF-8 sequence (the parser steps over it differently than it decodes it), and for
        a document type declaration (its entities could expand into any markup). One iterative pass
        that follows that parser's reading rules, malformed text included. */
    bool isWithinDepth (const char* text, size_t numBytes, int maxDepthAllowed = maxDepth) noexcept;
    bool isWithinDepth (const juce::String& text, int maxDepthAllowed = maxDepth);

    /** Parses XML from text in memory, never from a file (so no external entity can name another
        file), refusing text nested deeper than maxDepth. Null when refused or not well formed. */
    std::unique_ptr<juce::XmlElement> parse (const juce::String& text);
}
