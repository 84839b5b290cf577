#include "XmlNesting.h"

#include <cstring>

namespace XmlNesting
{
namespace
{
    /** Index just past the first occurrence of the terminator at or after from, or size. */
    size_t skipPast (const char* text, size_t size, size_t from, const char* terminator) noexcept
    {
        const auto length = std::strlen (terminator);
        for (size_t i = from; i + length <= size; ++i)
            if (std::memcmp (text + i, terminator, length) == 0)
                return i + length;

        return size;
    }

    bool startsWith (const char* text, size_t size, size_t at, const char* prefix) noexcept
    {
        const auto length = std::strlen (prefix);
        return at + length <= size && std::memcmp (text + at, prefix, length) == 0;
    }
}

bool isWithinDepth (const char* text, size_t numBytes, int maxDepthAllowed) noexcept
{
    if (text == nullptr)
        return true;

    int depth = 0;
    size_t i = 0;

    while (i < numBytes)
    {
        if (text[i] != '<')
        {
            ++i;
            continue;
        }

        if (startsWith (text, numBytes, i, "<!--"))
        {
            i = skipPast (text, numBytes, i + 4, "-->");
        }
        else if (startsWith (text, numBytes, i, "<![CDATA["))
        {
            i = skipPast (text, numBytes, i + 9, "]]>");
        }
        else if (startsWith (text, numBytes, i, "<?"))
        {
            i = skipPast (text, numBytes, i + 2, "?>");
        }
        else if (startsWith (text, numBytes, i, "<!"))
        {
            // A declaration such as a DOCTYPE: its internal subset may hold '<', so count brackets.
            int open = 0;
            for (++i; i < numBytes; ++i)
            {
                if (text[i] == '[' || text[i] == '<')
                    ++open;
                else if ((text[i] == ']' || text[i] == '>') && open > 0)
                    --open;
                else if (text[i] == '>')
                    break;
            }
            ++i;
        }
        else if (startsWith (text, numBytes, i, "</"))
        {
            depth = depth > 0 ? depth - 1 : 0;
            i = skipPast (text, numBytes, i + 2, ">");
        }
        else
        {
            // A start tag: skip its name and attributes (quoted values may hold '>' or "/>").
            char quote = 0;
            bool selfClosing = false;
            for (++i; i < numBytes; ++i)
            {
                const auto c = text[i];
                if (quote != 0)
                {
                    if (c == quote)
                        quote = 0;
                }
                else if (c == '"' || c == '\'')
                {
                    quote = c;
                }
                else if (c == '>')
                {
                    selfClosing = text[i - 1] == '/';
                    break;
                }
            }
            ++i;

            if (! selfClosing && ++depth > maxDepthAllowed)
                return false;
        }
    }

    return true;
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
