#include "StateTrailer.h"
#include <cstdint>
#include <cstring>

namespace StateTrailer
{
namespace
{
constexpr char tag[] = "JUCEPrivateData";
constexpr size_t tagSize = sizeof(tag) - 1;
constexpr size_t paddingSize = 8;
constexpr size_t sizeFieldSize = 8;
constexpr size_t emptySectionSize = paddingSize + sizeFieldSize + tagSize;

// The value tree as JUCE's ValueTree::writeToStream encodes it: the type and the property
// name as zero-terminated UTF-8, counts as JUCE's compressed integers (a byte count, then the
// bytes), a bool var as its size (1) and a marker byte (2 for true, 3 for false).
std::vector<char> bypassTree(bool on)
{
    std::vector<char> tree(tag, tag + tagSize + 1);
    for (const char byte : { '\x01', '\x01' }) // one property
        tree.push_back(byte);
    const char name[] = "Bypass";
    tree.insert(tree.end(), name, name + sizeof(name));
    for (const char byte : { '\x01', '\x01' }) // the var's size
        tree.push_back(byte);
    tree.push_back(on ? '\x02' : '\x03');
    tree.push_back('\x00'); // no children
    return tree;
}

bool allZero(const char* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}
} // namespace

Contents read(const void* data, size_t size)
{
    Contents contents;
    const auto* bytes = static_cast<const char*>(data);
    if (bytes == nullptr || size <= emptySectionSize || std::memcmp(bytes + size - tagSize, tag, tagSize) != 0)
        return contents;

    std::uint64_t dataSize = 0;
    for (size_t i = 0; i < sizeFieldSize; ++i)
        dataSize |= (std::uint64_t) (unsigned char) bytes[size - tagSize - sizeFieldSize + i] << (8 * i);
    // Compared before any arithmetic with it: the field can hold anything.
    if (dataSize > size - emptySectionSize - 1)
        return contents;

    const auto sectionSize = emptySectionSize + (size_t) dataSize;
    const char* section = bytes + size - sectionSize;
    if (!allZero(section, paddingSize))
        return contents;

    if (dataSize > 0)
    {
        const auto* privateData = section + paddingSize;
        std::optional<bool> found;
        for (const bool on : { false, true })
        {
            const auto tree = bypassTree(on);
            if (tree.size() == dataSize && std::memcmp(privateData, tree.data(), tree.size()) == 0)
                found = on;
        }
        if (!found.has_value())
            return contents;
        contents.bypass = found;
    }

    contents.intact = true;
    contents.blobSize = size - sectionSize;
    return contents;
}

std::vector<char> make(std::optional<bool> bypass)
{
    std::vector<char> section(paddingSize, '\0');
    const auto tree = bypass.has_value() ? bypassTree(*bypass) : std::vector<char>();
    section.insert(section.end(), tree.begin(), tree.end());
    for (size_t i = 0; i < sizeFieldSize; ++i)
        section.push_back((char) (((std::uint64_t) tree.size() >> (8 * i)) & 0xff));
    section.insert(section.end(), tag, tag + tagSize);
    return section;
}
} // namespace StateTrailer
