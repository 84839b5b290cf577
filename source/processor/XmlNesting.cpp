#include "XmlNesting.h"

#include <cstring>

namespace XmlNesting
{
namespace
{
using Char = juce::juce_wchar;

/*  JUCE's XmlDocument reads elements recursively, one level of the call stack per element level.
    A loose scan of the text (counting start and end tags) can be led astray by what that parser
    does with malformed input: it carries on after most errors, reads a quote in a tag that is no
    attribute value as text, parses an unknown entity's name as markup and eats characters in a
    numeric reference. So this walks the text with the very reading rules of JUCE 8's parser, in a
    loop with a depth counter instead of recursion, and answers for the depth that parser reaches. */
class ParserMirror
{
public:
    ParserMirror (const char* utf8, size_t numBytes, int maxDepthAllowed) noexcept
        : text (utf8), end (numBytes), maxDepth (maxDepthAllowed)
    {
    }

    bool isWithinDepth() noexcept
    {
        if (peek() == 0)
            return true;

        // The header: anything up to "?>" after "<?xml"; without that end nothing is parsed.
        skipNextWhiteSpace();

        if (lookingAt ("<?xml"))
        {
            if (! skipPast ("?>"))
                return true;

            skipNextWhiteSpace();
        }

        // A document type may declare entities, and JUCE parses an entity's text as markup, so its
        // nesting cannot be read off the text. Neither a saved state nor a preset file has one.
        if (lookingAt ("<!DOCTYPE"))
            return false;

        return readElements (0, false);
    }

private:
    enum class Element { none, empty, open, refused };

    //==============================================================================
    // Reading code points as juce::CharPointer_UTF8::getAndAdvance decodes them (which is also how
    // juce::String::fromUTF8 reads bytes): a stray continuation byte is a character of its own.
    Char decodeAt (size_t at, size_t& next) const noexcept
    {
        if (at >= end)
        {
            next = at;
            return 0;
        }

        auto n = (juce::uint32) (juce::uint8) text[at++];

        if (n >= 0x80)
        {
            juce::uint32 mask = 0x7f, bit = 0x40;
            int numExtra = 0;

            while ((n & bit) != 0 && bit > 0x8)
            {
                mask >>= 1;
                ++numExtra;
                bit >>= 1;
            }

            n &= mask;

            for (; numExtra > 0 && at < end; --numExtra)
            {
                const auto nextByte = (juce::uint32) (juce::uint8) text[at];

                if ((nextByte & 0xc0) != 0x80)
                    break;

                ++at;
                n = (n << 6) | (nextByte & 0x3f);
            }
        }

        next = at;
        return (Char) n;
    }

    Char peek (int ahead = 0) const noexcept
    {
        auto at = pos;
        Char c = 0;

        for (int i = 0; i <= ahead; ++i)
        {
            c = decodeAt (at, at);

            if (c == 0)
                return 0;
        }

        return c;
    }

    void advance (int numChars = 1) noexcept
    {
        for (int i = 0; i < numChars; ++i)
        {
            size_t next;

            if (decodeAt (pos, next) == 0)
                return;

            pos = next;
        }
    }

    bool lookingAt (const char* ascii) const noexcept
    {
        for (int i = 0; ascii[i] != 0; ++i)
            if (peek (i) != (Char) ascii[i])
                return false;

        return true;
    }

    bool lookingAtIgnoringCase (const char* ascii) const noexcept
    {
        for (int i = 0; ascii[i] != 0; ++i)
            if (juce::CharacterFunctions::toUpperCase (peek (i)) != juce::CharacterFunctions::toUpperCase ((Char) ascii[i]))
                return false;

        return true;
    }

    /** Moves just past the next occurrence of the text; stays put when there is none. */
    bool skipPast (const char* ascii) noexcept
    {
        const auto start = pos;

        for (; peek() != 0; advance())
        {
            if (lookingAt (ascii))
            {
                advance ((int) std::strlen (ascii));
                return true;
            }
        }

        pos = start;
        return false;
    }

    /** Moves to the next occurrence of the character; stays put when there is none. */
    bool moveTo (Char character) noexcept
    {
        const auto start = pos;

        for (auto c = peek(); c != 0; c = peek())
        {
            if (c == character)
                return true;

            advance();
        }

        pos = start;
        return false;
    }

    static bool isIdentifierChar (Char c) noexcept
    {
        if (c < 160)
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                || c == '_' || c == '-' || c == ':' || c == '.';

        return juce::CharacterFunctions::isLetterOrDigit (c);
    }

    void skipIdentifier() noexcept
    {
        while (isIdentifierChar (peek()))
            advance();
    }

    Char readNextChar() noexcept
    {
        const auto c = peek();

        if (c == 0)
            outOfData = true;
        else
            advance();

        return c;
    }

    //==============================================================================
    // The parser's steps, each with the same moves through the text as its namesake in JUCE.
    void skipNextWhiteSpace() noexcept
    {
        for (;;)
        {
            while (juce::CharacterFunctions::isWhitespace (peek()))
                advance();

            if (peek() == 0)
            {
                outOfData = true;
                return;
            }

            if (peek() == '<' && lookingAt ("<!--"))
            {
                advance (4);

                if (! skipPast ("-->"))
                {
                    outOfData = true;
                    return;
                }

                continue;
            }

            if (peek() == '<' && peek (1) == '?')
            {
                advance (2);

                if (! skipPast ("?>"))
                {
                    outOfData = true;
                    return;
                }

                continue;
            }

            return;
        }
    }

    /** Reads an entity from its '&'. False when JUCE would step past the end of the text; the
        range of an unknown entity's name (the parser's text for it) is left in nameStart/nameEnd. */
    bool readEntity (size_t& nameStart, size_t& nameEnd) noexcept
    {
        nameStart = nameEnd = 0;
        advance();

        for (const auto* known : { "amp;", "quot;", "apos;", "lt;", "gt;" })
        {
            if (lookingAtIgnoringCase (known))
            {
                advance ((int) std::strlen (known));
                return true;
            }
        }

        if (peek() == '#')
        {
            advance();

            if (peek() == 'x' || peek() == 'X')
            {
                advance();

                for (int numChars = 0; peek() != ';'; advance())
                    if (juce::CharacterFunctions::getHexDigitValue (peek()) < 0 || ++numChars > 8)
                        break;

                // JUCE steps over the character that ended the number, even the end of the text.
                if (peek() == 0)
                    return false;

                advance();
            }
            else if (peek() >= '0' && peek() <= '9')
            {
                // Any character counts as a digit here, up to 12 of them.
                for (int numChars = 0;; advance())
                {
                    if (peek() == 0)
                        return true;

                    if (peek() == ';' || ++numChars > 12)
                        break;
                }

                advance();
            }

            return true;
        }

        const auto start = pos;

        if (! moveTo (';'))
        {
            outOfData = true;
            return true;
        }

        nameStart = start;
        nameEnd = pos;
        advance();
        return true;
    }

    bool readQuotedString() noexcept
    {
        const auto quote = readNextChar();

        while (! outOfData)
        {
            const auto c = peek();

            if (c == quote)
            {
                advance();
                return true;
            }

            if (c == 0)
            {
                outOfData = true;
                return true;
            }

            if (c == '&')
            {
                size_t nameStart, nameEnd;

                if (! readEntity (nameStart, nameEnd))
                    return false;
            }
            else
            {
                advance();
            }
        }

        return true;
    }

    /** readNextElement: the start tag and its attributes, up to the point where the parser would
        read the element's children (open), or finds it has none (empty), or finds no element. */
    Element readStartTag() noexcept
    {
        skipNextWhiteSpace();

        if (outOfData || peek() != '<')
            return Element::none;

        advance();

        if (! isIdentifierChar (peek()))
        {
            skipNextWhiteSpace();

            if (! isIdentifierChar (peek()))
                return Element::none;
        }

        skipIdentifier();

        for (;;)
        {
            skipNextWhiteSpace();
            const auto c = peek();

            if (c == '/' && peek (1) == '>')
            {
                advance (2);
                return Element::empty;
            }

            if (c == '>')
            {
                advance();
                return Element::open;
            }

            if (! isIdentifierChar (c))
                return Element::empty;  // an error the parser carries on from, outside this element

            skipIdentifier();
            skipNextWhiteSpace();

            if (readNextChar() != '=')
                return Element::empty;

            skipNextWhiteSpace();

            if (peek() != '"' && peek() != '\'')
                return Element::empty;

            if (! readQuotedString())
                return Element::refused;
        }
    }

    enum class Step { next, close, refused };

    /** One turn of readChildElements' loop: a close tag, a CDATA section, a child element or a run
        of text. A child that opens raises the depth. */
    Step readChildStep (int& depth) noexcept
    {
        const auto beforeWhiteSpace = pos;
        skipNextWhiteSpace();

        if (outOfData)
            return Step::close;

        if (peek() == '<')
        {
            if (peek (1) == '/')
            {
                if (moveTo ('>'))
                    advance();

                return Step::close;
            }

            if (peek (1) == '!' && lookingAt ("<![CDATA["))
            {
                advance (9);

                if (! skipPast ("]]>"))
                {
                    while (peek() != 0)
                        advance();

                    outOfData = true;
                }

                return Step::next;
            }

            switch (readStartTag())
            {
                case Element::none:    return Step::close;
                case Element::empty:   return Step::next;
                case Element::refused: return Step::refused;
                case Element::open:    return ++depth > maxDepth ? Step::refused : Step::next;
            }
        }

        pos = beforeWhiteSpace;

        for (;;)
        {
            const auto c = peek();

            if (c == '<')
            {
                // Back where this turn began (text after a processing instruction): JUCE's parser
                // would take the same turn again for ever.
                if (! lookingAt ("<!--"))
                    return pos == beforeWhiteSpace ? Step::refused : Step::next;

                advance (4);

                if (! skipPast ("-->"))
                {
                    outOfData = true;
                    return Step::close;
                }
            }
            else if (c == 0)
            {
                outOfData = true;
                return Step::close;
            }
            else if (c == '&')
            {
                size_t nameStart, nameEnd;

                if (! readEntity (nameStart, nameEnd))
                    return Step::refused;

                if (nameEnd > nameStart && ! readEntityAsMarkup (nameStart, nameEnd, depth))
                    return Step::refused;
            }
            else
            {
                advance();
            }
        }
    }

    /** An unknown entity's name that starts with '<' (and is longer than that) is parsed as
        elements, children of the current one. The name holds no ';' (it ends at the first), so no
        entity inside it can be parsed again: this goes one level deep at most. */
    bool readEntityAsMarkup (size_t nameStart, size_t nameEnd, int depth) noexcept
    {
        const auto savedPos = pos, savedEnd = end;
        const auto savedOutOfData = outOfData;

        pos = nameStart;
        end = nameEnd;

        if (peek() != '<' || peek (1) == 0)
        {
            pos = savedPos;
            end = savedEnd;
            return true;
        }

        outOfData = false;
        const auto result = readElements (depth, true);

        pos = savedPos;
        end = savedEnd;
        outOfData = savedOutOfData;
        return result;
    }

    /** Reads one element (the document's root) or, for an entity's markup, elements for as long as
        there are any, at the given depth: readNextElement and readChildElements unrolled. */
    bool readElements (int baseDepth, bool repeat) noexcept
    {
        auto depth = baseDepth;

        for (;;)
        {
            if (depth == baseDepth)
            {
                switch (readStartTag())
                {
                    case Element::none:    return true;
                    case Element::refused: return false;
                    case Element::empty:   break;
                    case Element::open:
                        if (++depth > maxDepth)
                            return false;
                        break;
                }

                if (depth == baseDepth && ! repeat)
                    return true;

                continue;
            }

            switch (readChildStep (depth))
            {
                case Step::refused: return false;
                case Step::next:    break;
                case Step::close:
                    if (--depth == baseDepth && ! repeat)
                        return true;
                    break;
            }
        }
    }

    const char* text;
    size_t end;
    size_t pos = 0;
    bool outOfData = false;
    const int maxDepth;
};

/*  JUCE's parser decodes a character only up to its first byte that is no continuation byte, but
    steps over a lead byte and all the bytes it announces without looking at them (and steps back
    over any run of continuation bytes). With a broken sequence the two disagree on where the next
    character starts, so the parser reads other characters than a decoding walk does (a hidden "<!--"
    or tag), or steps past the end of the text. Text written from a juce::String never has one. */
bool hasOnlyWholeSequences (const char* text, size_t numBytes) noexcept
{
    for (size_t i = 0; i < numBytes && text[i] != 0;)
    {
        const auto lead = (juce::uint8) text[i++];

        if (lead < 0x80)
            continue;

        if (lead < 0xc0)
            return false;

        const int numExtra = lead < 0xe0 ? 1 : (lead < 0xf0 ? 2 : 3);

        for (int n = 0; n < numExtra; ++n, ++i)
            if (i >= numBytes || ((juce::uint8) text[i] & 0xc0) != 0x80)
                return false;
    }

    return true;
}
} // namespace

bool isWithinDepth (const char* text, size_t numBytes, int maxDepthAllowed) noexcept
{
    if (text == nullptr)
        return true;

    if (! hasOnlyWholeSequences (text, numBytes))
        return false;

    return ParserMirror (text, numBytes, maxDepthAllowed).isWithinDepth();
}

bool isWithinDepth (const juce::String& text, int maxDepthAllowed)
{
    const auto utf8 = text.toRawUTF8();
    return isWithinDepth (utf8, std::strlen (utf8), maxDepthAllowed);
}

std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
{
    if (! isWithinDepth (text))
        return nullptr;

    return juce::XmlDocument (text).getDocumentElement();
}
}
