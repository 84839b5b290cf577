#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

/** Inputs for the tests of the XML the plug-in reads from outside: crafted state blocks, binary
    attributes, and random text of the kind a preset name can hold. Shared by the in-process tests and the tests
    that hand blocks to the built plug-in through its VST3 state. */
namespace XmlTestInputs
{
struct Block
{
    std::string what;
    std::string text;
};

inline std::string repeated (const std::string& text, int times)
{
    std::string result;
    result.reserve (text.size() * (size_t) times);
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

/** State texts made to break an XML reader: each one crashes, freezes or hangs a host that reads
    it with JUCE's own recursive parser. */
inline std::vector<Block> craftedStateTexts()
{
    const auto manyOpen = repeated ("<c>", 150000);
    const std::pair<const char*, std::string> zeros[] {
        { "2-byte", "\xc0\x80" }, { "3-byte", "\xe0\x80\x80" }, { "4-byte", "\xf0\x80\x80\x80" }
    };

    std::vector<Block> blocks;

    // A zero spelt in more bytes than it needs (overlong UTF-8): a reader that decodes it as the end
    // of the text stops there, while JUCE's parser, testing for the end byte by byte, reads on into
    // the deep nesting after it.
    for (const auto& [form, zero] : zeros)
    {
        blocks.push_back ({ std::string ("overlong ") + form + " zero in a closing tag", "<r><a></" + zero + ">" + manyOpen });
        blocks.push_back ({ std::string ("overlong ") + form + " zero ending an entity name", "<r>&" + manyOpen + zero + ";" });
        blocks.push_back ({ std::string ("overlong ") + form + " zero ending an entity name in an attribute",
                            "<r a=\"&" + manyOpen + zero + ";\"/>" });
    }

    blocks.push_back ({ "overlong zero after a processing instruction (JUCE's parser reads it for ever)",
                        "<OrbeluneState><?x?>\xc0\x80" });
    blocks.push_back ({ "65,536 bare ampersands", "<OrbeluneState>" + std::string (65536, '&') + "</OrbeluneState>" });
    blocks.push_back ({ "150,000 open elements", "<MoraventParameters>" + repeated ("<PARAM>", 150000) });
    blocks.push_back ({ "100,000 nested elements, well formed, under the size cap",
                        "<MoraventParameters><PARAM id=\"filter.cutoff\" value=\"5000.0\"/>" + repeated ("<a>", 100000)
                            + repeated ("</a>", 100000) + "</MoraventParameters>" });
    return blocks;
}

/** Attributes that juce::ValueTree::fromXml reads as binary data of whatever size they declare:
    each case gives the attributes to put on one element of a document and those to put on its
    root elements. The reader must refuse every one without taking memory. */
struct BinaryAttributes
{
    const char* what;
    std::string onElement;
    std::string onRoots;
};

inline std::vector<BinaryAttributes> binaryAttributeInputs()
{
    const std::string twoGigabytes = R"( base64:a="2000000000.AAAA" base64:b="2000000000.AAAA" base64:c="2000000000.AAAA")";

    return {
        { "a size of -1", R"( base64:junk="-1.AAAA")", "" },
        { "a size of 1000000000", R"( base64:junk="1000000000.AAAA")", "" },
        { "three attributes of 2000000000 on the element and on each root", twoGigabytes, twoGigabytes },
    };
}

/** The block juce::AudioProcessor::copyXmlToBinary would make of this text: "VC2!", the text's
    length (32 bits, little-endian), the text and a zero byte. */
inline juce::MemoryBlock stateBlockOf (const std::string& text)
{
    juce::MemoryBlock block;
    const auto length = (juce::uint32) text.size();
    const juce::uint8 header[] { 'V', 'C', '2', '!', (juce::uint8) length, (juce::uint8) (length >> 8),
                                 (juce::uint8) (length >> 16), (juce::uint8) (length >> 24) };
    block.append (header, sizeof (header));
    block.append (text.data(), text.size());
    block.append ("", 1);
    return block;
}
/** A state text of at most maxBytes: an element for each of the names, then the names again in
    turn until the text is full, so most of the reading is looking up names already seen. */
inline std::string textOfNames (const std::vector<std::string>& names, size_t maxBytes)
{
    const std::string head = "<MoraventParameters>", tail = "</MoraventParameters>";
    std::string text = head;

    for (size_t i = 0;; ++i)
    {
        const auto element = "<" + names[i % names.size()] + "/>";

        if (text.size() + element.size() + tail.size() > maxBytes)
            break;

        text += element;
    }

    return text + tail;
}

/** A thousand element names of eight characters, as many as the crafted ones below, so the two
    sets make states of as many elements. */
inline std::vector<std::string> ordinaryNames()
{
    std::vector<std::string> names;

    for (int i = 0; i < 1000; ++i)
        names.push_back ("p" + std::to_string (1000000 + i));

    return names;
}

/** A thousand names that the standard library's unseeded string hash puts in one bucket of a set
    holding them all, as a document made to slow a reader down would choose them. */
inline std::vector<std::string> namesCraftedToCollide()
{
    std::unordered_set<std::string> sized;

    for (const auto& name : ordinaryNames())
        sized.insert (name);

    const auto numBuckets = sized.bucket_count();
    const std::hash<std::string> hash;
    std::vector<std::string> names;

    for (long i = 1000000; names.size() < sized.size(); ++i)
        if (auto name = "p" + std::to_string (i); hash (name) % numBuckets == 0)
            names.push_back (std::move (name));

    return names;
}

/** True for the characters XML 1.0 can hold. */
inline bool isXmlCharacter (juce::juce_wchar c)
{
    return c == 0x9 || c == 0xa || c == 0xd || (c >= 0x20 && c <= 0xd7ff) || (c >= 0xe000 && c <= 0xfffd)
        || (c >= 0x10000 && c <= 0x10ffff);
}

/** The text as the plug-in reads it back from its own XML: every character XML cannot hold
    (which JUCE writes as a character reference) becomes U+FFFD. */
inline juce::String asReadBack (const juce::String& text)
{
    juce::String result;
    for (auto c : text)
        result += isXmlCharacter (c) ? c : (juce::juce_wchar) 0xfffd;
    return result;
}

/** A random string mixing what a name may hold: markup characters, white space, controls, lone
    surrogates, U+FFFE and U+FFFF, and characters from every plane. */
inline juce::String randomText (juce::Random& random, int maxLength)
{
    static const juce::juce_wchar specials[] { '&', '"', '\'', '<', '>', '^', '`', ';', '#', ' ', '\t', '\n', '\r',
                                               0x1, 0x8, 0xb, 0x1f, 0x7f, 0xd800, 0xdbff, 0xdc00, 0xdfff, 0xfffe,
                                               0xffff, 0xfffd, 0xa0, 0x3000, 0x10ffff };
    juce::String text;
    const auto length = random.nextInt (maxLength + 1);

    for (int i = 0; i < length; ++i)
    {
        switch (random.nextInt (5))
        {
            case 0:  text += specials[random.nextInt ((int) std::size (specials))]; break;
            case 1:  text += (juce::juce_wchar) (0x20 + random.nextInt (0x5f)); break;
            case 2:  text += (juce::juce_wchar) (0x80 + random.nextInt (0xd800 - 0x80)); break;
            case 3:  text += (juce::juce_wchar) (0xe000 + random.nextInt (0x2000)); break;
            default: text += (juce::juce_wchar) (1 + random.nextInt (0x10ffff)); break;
        }
    }

    return text;
}
} // namespace XmlTestInputs
