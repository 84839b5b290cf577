#include "XmlReader.h"

#include "SipHash.h"

#include <expat.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include <sys/random.h>

namespace XmlReader
{
namespace
{
bool isXmlCharacter (juce::uint64 c) noexcept
{
    return c == 0x9 || c == 0xa || c == 0xd || (c >= 0x20 && c <= 0xd7ff)
        || (c >= 0xe000 && c <= 0xfffd) || (c >= 0x10000 && c <= 0x10ffff);
}

int digitValue (char c, bool hex) noexcept
{
    if (c >= '0' && c <= '9')
        return c - '0';

    if (hex && c >= 'a' && c <= 'f')
        return c - 'a' + 10;

    if (hex && c >= 'A' && c <= 'F')
        return c - 'A' + 10;

    return -1;
}

/** The text with every reference to a character outside XML's range ("&#1;", "&#xFFFE;") replaced
    by U+FFFD, in one pass. The replacement (3 bytes) is never longer than the reference. */
std::string withForbiddenReferencesReplaced (const char* text, size_t size)
{
    static constexpr char replacement[] = "\xef\xbf\xbd";
    constexpr juce::uint64 beyondUnicode = 0x110000;

    std::string result;
    result.reserve (size);
    size_t i = 0;

    while (i < size)
    {
        const auto* ampersand = static_cast<const char*> (std::memchr (text + i, '&', size - i));
        const auto next = ampersand == nullptr ? size : (size_t) (ampersand - text);
        result.append (text + i, next - i);
        i = next;

        if (i >= size)
            break;

        // i is at '&': only "&#" digits ";" or "&#x" hex digits ";" is a character reference.
        auto j = i + 1;
        if (j >= size || text[j] != '#')
        {
            result += '&';
            i = j;
            continue;
        }

        ++j;
        const auto hex = j < size && text[j] == 'x';
        j += hex ? 1 : 0;
        const auto firstDigit = j;
        juce::uint64 value = 0;

        for (int digit; j < size && (digit = digitValue (text[j], hex)) >= 0; ++j)
            value = std::min (value * (hex ? 16u : 10u) + (juce::uint64) digit, beyondUnicode);

        // What was stepped over holds no '&', so nothing is looked at twice.
        if (j == firstDigit || j >= size || text[j] != ';' || isXmlCharacter (value))
        {
            result.append (text + i, j - i);
            i = j;
            continue;
        }

        result += replacement;
        i = j + 1;
    }

    return result;
}

bool isBinaryAttributeName (const char* name) noexcept
{
    return std::strncmp (name, binaryAttributePrefix, std::strlen (binaryAttributePrefix)) == 0;
}

/** SipHash-2-4 of a name under a key drawn once per process. The standard library's string hash
    has no key, so a document can bring names chosen to share one bucket of the set of names seen
    and make each lookup walk all of them; without the key, names cannot be chosen that way. */
struct KeyedNameHash
{
    size_t operator() (const std::string& name) const noexcept
    {
        static const auto key = []
        {
            std::array<std::uint64_t, 2> k {};

            // Should the kernel not answer, the clock and this process's layout still differ
            // from one run to the next.
            if (::getrandom (k.data(), sizeof (k), 0) != (ssize_t) sizeof (k))
                k = { (std::uint64_t) std::chrono::steady_clock::now().time_since_epoch().count(),
                      (std::uint64_t) reinterpret_cast<std::uintptr_t> (&k) };

            return k;
        }();

        return (size_t) sipHash24 (key[0], key[1], name.data(), name.size());
    }
};

/** Builds the tree from expat's events. Each open element keeps its finished children in a list
    and takes them over when it ends, so appending never walks a sibling list, and nothing is deeper
    than maxDepth when a refused document's partial tree is destroyed. */
class TreeBuilder
{
public:
    explicit TreeBuilder (XML_Parser p) : parser (p)
    {
        XML_SetUserData (parser, this);
        XML_SetElementHandler (parser, startElement, endElement);
        XML_SetCharacterDataHandler (parser, characterData);
        XML_SetCdataSectionHandler (parser, startCdata, endCdata);
        XML_SetProcessingInstructionHandler (parser, processingInstruction);
        XML_SetStartDoctypeDeclHandler (parser, startDoctype);
        XML_SetEntityDeclHandler (parser, entityDeclaration);
    }

    std::unique_ptr<juce::XmlElement> parse (const std::string& document)
    {
        const auto status = XML_Parse (parser, document.data(), (int) document.size(), XML_TRUE);

        if (status != XML_STATUS_OK || refused || ! open.empty())
            return nullptr;

        return std::move (root);
    }

private:
    struct OpenElement
    {
        std::unique_ptr<juce::XmlElement> element;
        std::vector<std::unique_ptr<juce::XmlElement>> children;
    };

    static TreeBuilder& from (void* userData) { return *static_cast<TreeBuilder*> (userData); }

    void refuse()
    {
        refused = true;
        XML_StopParser (parser, XML_FALSE);
    }

    bool isNewNameWithinBound (const char* name)
    {
        names.emplace (name);
        return names.size() <= (size_t) maxDistinctNames;
    }

    /** Ends the run of text that is open, keeping it only when it holds more than white space. */
    void finishText()
    {
        if (text.empty())
            return;

        const auto run = juce::String::fromUTF8 (text.data(), (int) text.size());
        text.clear();

        if (run.containsNonWhitespaceChars() && ! open.empty())
            open.back().children.emplace_back (juce::XmlElement::createTextElement (run));
    }

    static void XMLCALL startElement (void* userData, const XML_Char* name, const XML_Char** attributes)
    {
        auto& self = from (userData);

        if (self.refused)
            return;

        self.finishText();

        if (self.open.size() >= (size_t) maxDepth || ! self.isNewNameWithinBound (name))
            return self.refuse();

        auto element = std::make_unique<juce::XmlElement> (juce::String::fromUTF8 (name));

        for (int i = 0; attributes[i] != nullptr; i += 2)
        {
            if (i >= 2 * maxAttributesPerElement || isBinaryAttributeName (attributes[i])
                || ! self.isNewNameWithinBound (attributes[i]))
                return self.refuse();

            // expat has refused a repeated name, so this always appends, in document order.
            element->setAttribute (juce::Identifier (juce::String::fromUTF8 (attributes[i])),
                                   juce::String::fromUTF8 (attributes[i + 1]));
        }

        self.open.push_back ({ std::move (element), {} });
    }

    static void XMLCALL endElement (void* userData, const XML_Char*)
    {
        auto& self = from (userData);

        if (self.refused || self.open.empty())
            return;

        self.finishText();

        auto finished = std::move (self.open.back());
        self.open.pop_back();

        // Prepending from the last child keeps their order and never walks the list.
        for (auto child = finished.children.rbegin(); child != finished.children.rend(); ++child)
            finished.element->prependChildElement (child->release());

        if (self.open.empty())
            self.root = std::move (finished.element);
        else
            self.open.back().children.push_back (std::move (finished.element));
    }

    static void XMLCALL characterData (void* userData, const XML_Char* data, int length)
    {
        auto& self = from (userData);

        if (! self.refused)
            (self.inCdata ? self.cdata : self.text).append (data, (size_t) length);
    }

    static void XMLCALL startCdata (void* userData)
    {
        auto& self = from (userData);
        self.finishText();
        self.inCdata = true;
    }

    static void XMLCALL endCdata (void* userData)
    {
        auto& self = from (userData);

        // A CDATA section is a text element of its own, even when it holds only white space.
        if (! self.refused && ! self.open.empty())
            self.open.back().children.emplace_back (
                juce::XmlElement::createTextElement (juce::String::fromUTF8 (self.cdata.data(), (int) self.cdata.size())));

        self.cdata.clear();
        self.inCdata = false;
    }

    static void XMLCALL processingInstruction (void* userData, const XML_Char*, const XML_Char*)
    {
        from (userData).finishText();
    }

    static void XMLCALL startDoctype (void* userData, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        from (userData).refuse();
    }

    static void XMLCALL entityDeclaration (void* userData, const XML_Char*, int, const XML_Char*, int,
                                           const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*)
    {
        from (userData).refuse();
    }

    XML_Parser parser;
    std::vector<OpenElement> open;
    std::unique_ptr<juce::XmlElement> root;
    std::unordered_set<std::string, KeyedNameHash> names;
    std::string text, cdata;
    bool inCdata = false, refused = false;
};

struct ParserDeleter
{
    void operator() (XML_Parser parser) const noexcept { XML_ParserFree (parser); }
};
} // namespace

std::unique_ptr<juce::XmlElement> parse (const void* utf8Text, size_t numBytes, size_t maxBytes)
{
    if (utf8Text == nullptr)
        return nullptr;

    // The text ends at a zero byte, as a juce::String does; the size bound is the text's.
    const auto* bytes = static_cast<const char*> (utf8Text);
    if (const auto* zero = static_cast<const char*> (std::memchr (bytes, 0, numBytes)))
        numBytes = (size_t) (zero - bytes);

    if (numBytes > maxBytes || numBytes > (size_t) INT_MAX)
        return nullptr;

    // The encoding is given, so a declaration in the text cannot name another one.
    std::unique_ptr<std::remove_pointer_t<XML_Parser>, ParserDeleter> parser (XML_ParserCreate ("UTF-8"));

    if (parser == nullptr)
        return nullptr;

    TreeBuilder builder (parser.get());
    return builder.parse (withForbiddenReferencesReplaced (bytes, numBytes));
}

juce::ValueTree parseTree (const void* utf8Text, size_t numBytes, size_t maxBytes)
{
    const auto xml = parse (utf8Text, numBytes, maxBytes);
    return xml != nullptr ? juce::ValueTree::fromXml (*xml) : juce::ValueTree();
}
}
