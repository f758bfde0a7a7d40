#include "StateBlob.h"
#include "NumberText.h"
#include <cmath>
#include <cstring>
#include <string>

namespace StateBlob
{
namespace
{
constexpr juce::uint32 magic = 0x21324356; // "VC2!"
constexpr int headerSize = 8;
constexpr int deepestNesting = 256;

// An upper bound on the element nesting of the text; the parser recurses per level, so
// absurdly deep text from a corrupted blob is refused before it is parsed.
int nestingBound(const std::string& text)
{
    int depth = 0, deepest = 0;
    for (size_t i = 0; i + 1 < text.size(); ++i)
    {
        if (text[i] == '<' && text[i + 1] != '/' && text[i + 1] != '?' && text[i + 1] != '!')
            deepest = std::max(deepest, ++depth);
        else if ((text[i] == '<' && text[i + 1] == '/') || (text[i] == '/' && text[i + 1] == '>'))
            depth = std::max(0, depth - 1);
    }
    return deepest;
}

// Only the five predefined entities and numeric character references up to U+10FFFF, each
// closed by ';'. The parser treats an unknown reference whose name starts with '<' as markup
// of its own, and steps one character past a hexadecimal reference that stops short; both
// read beyond the text they are given.
bool hasOnlyPlainReferences(const std::string& text)
{
    for (auto at = text.find('&'); at != std::string::npos; at = text.find('&', at + 1))
    {
        const auto end = text.find(';', at);
        if (end == std::string::npos)
            return false;
        const auto name = text.substr(at + 1, end - at - 1);
        if (name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos")
            continue;
        if (name.empty() || name[0] != '#')
            return false;
        const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
        const auto digits = name.substr(hex ? 2 : 1);
        if (digits.empty() || digits.size() > 7
            || digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") != std::string::npos
            || std::stol(digits, nullptr, hex ? 16 : 10) > 0x10ffff)
            return false;
    }
    return true;
}

bool hasDeclaration(const std::string& text)
{
    const auto start = text.find_first_not_of(" \t\r\n");
    return start != std::string::npos && text.compare(start, 5, "<?xml") == 0;
}

// Every multi-byte sequence complete: the parser steps over a lead byte's continuation bytes
// without looking at them, so a broken sequence near the end takes it past the text.
bool isWellFormedUtf8(const std::string& text)
{
    for (size_t i = 0; i < text.size();)
    {
        const auto lead = (juce::uint8) text[i++];
        const int continuations = lead < 0x80 ? 0 : lead < 0xc2 ? -1 : lead < 0xe0 ? 1 : lead < 0xf0 ? 2 : lead < 0xf5 ? 3 : -1;
        if (continuations < 0 || text.size() - i < (size_t) continuations)
            return false;
        for (int k = 0; k < continuations; ++k)
            if (((juce::uint8) text[i++] & 0xc0) != 0x80)
                return false;
    }
    return true;
}
} // namespace

std::unique_ptr<juce::XmlElement> toXml(const juce::ValueTree& state, const juce::String& rootName)
{
    auto xml = std::make_unique<juce::XmlElement>(rootName);
    for (int i = 0; i < state.getNumProperties(); ++i)
    {
        const auto name = state.getPropertyName(i);
        xml->setAttribute(name, state[name].toString());
    }
    for (const auto& child : state)
        if (auto childXml = child.createXml())
            xml->addChildElement(childXml.release());
    return xml;
}

void write(const std::unique_ptr<juce::XmlElement>& xml, juce::MemoryBlock& destination)
{
    juce::MemoryOutputStream out(destination, false);
    out.writeInt((int) magic);
    out.writeInt(0);
    xml->writeTo(out, juce::XmlElement::TextFormat().singleLine());
    out.writeByte(0);
    out.flush();
    destination.setSize(out.getDataSize());

    const auto length = (juce::uint32) (destination.getSize() - 9);
    auto* bytes = static_cast<juce::uint8*>(destination.getData());
    for (int i = 0; i < 4; ++i)
        bytes[4 + i] = (juce::uint8) (length >> (8 * i));
}

namespace
{
std::unique_ptr<juce::XmlElement> parse(const void* data, int size)
{
    if (data == nullptr || size < 9)
        return nullptr;

    const auto* bytes = static_cast<const juce::uint8*>(data);
    if (juce::ByteOrder::littleEndianInt(bytes) != magic)
        return nullptr;

    const auto length = (juce::int32) juce::ByteOrder::littleEndianInt(bytes + 4);
    if (length <= 0)
        return nullptr;

    const auto available = (size_t) size - headerSize;
    auto textSize = std::min((size_t) length, available);
    const auto* text = reinterpret_cast<const char*>(bytes + headerSize);
    // The text ends at its first zero byte, if any, within its bounds.
    if (const void* zero = std::memchr(text, 0, textSize))
        textSize = (size_t) (static_cast<const char*>(zero) - text);
    if (textSize == 0)
        return nullptr;

    const std::string copy(text, textSize);
    // A document ends with the closing '>' of its root element. The parser accepts some cut
    // documents ('<korvane a="&' gives an empty state), which would reset every parameter.
    const auto last = copy.find_last_not_of(" \t\r\n");
    if (last == std::string::npos || copy[last] != '>')
        return nullptr;
    if (!isWellFormedUtf8(copy) || !hasOnlyPlainReferences(copy) || nestingBound(copy) > deepestNesting)
        return nullptr;
    // The parser expands entities of a document type recursively and without limit, so a
    // self-referencing one exhausts the stack; a saved state never carries a document type.
    if (copy.find("<!DOCTYPE") != std::string::npos)
        return nullptr;
    // Inside an element, a processing instruction followed by text sends the parser round the
    // same few characters for ever; a saved state has none besides its leading declaration.
    if (copy.find("<?", hasDeclaration(copy) ? copy.find("?>") : 0) != std::string::npos)
        return nullptr;
    // Should the parser step one character too far at the end of the text, it steps over this
    // space rather than past the terminating zero. Whitespace after the root means nothing.
    return juce::XmlDocument::parse(juce::String::fromUTF8(copy.c_str(), (int) copy.size()) + " ");
}
} // namespace

std::unique_ptr<juce::XmlElement> read(const void* data, int size)
{
    // A blob comes from outside: whatever goes wrong while reading it (memory running out for
    // a huge one, say) means it is ignored, never an exception thrown into the host.
    try
    {
        return parse(data, size);
    }
    catch (...)
    {
        return nullptr;
    }
}

void dropNonFiniteValues(juce::XmlElement& root)
{
    for (auto* child = root.getFirstChildElement(); child != nullptr;)
    {
        auto* next = child->getNextElement();
        if (child->hasAttribute("value"))
        {
            const auto value = NumberText::withBoundedExponents(child->getStringAttribute("value"));
            if (std::isfinite(value.getDoubleValue()))
                child->setAttribute("value", value);
            else
                root.removeChildElement(child, true);
        }
        child = next;
    }
}
} // namespace StateBlob
