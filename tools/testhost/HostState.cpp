/*
 * Reads and rewrites the nested layers of a JUCE host's saved VST3 state. The outer layer is
 * JUCE's binary-wrapped XML, whose IComponent element holds the component state in Base64. Inside
 * that, WrapperBlob locates the size field just before the trailing tag, and ProcessorBlob parses
 * or rebuilds the length-prefixed frame at the start. componentStateOf, withComponentState,
 * frameSize and xmlText give an empty result or 0 when their layer does not parse.
 */
#include "HostState.h"
#include <juce_audio_processors/juce_audio_processors.h>

namespace testhost
{
namespace
{
constexpr const char* componentTag = "IComponent";
// Four bytes of magic plus the 32-bit length that come before the XML text.
constexpr size_t headerSize = 8;
} // namespace

juce::MemoryBlock componentStateOf(const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock result;
    if (auto xml = juce::AudioProcessor::getXmlFromBinary(hostState.getData(), (int) hostState.getSize()))
        if (auto* component = xml->getChildByName(componentTag))
            result.fromBase64Encoding(component->getAllSubText());
    return result;
}

juce::MemoryBlock withComponentState(const juce::MemoryBlock& hostState, const juce::MemoryBlock& componentState)
{
    juce::MemoryBlock result;
    auto xml = juce::AudioProcessor::getXmlFromBinary(hostState.getData(), (int) hostState.getSize());
    if (xml == nullptr)
        return result;
    // Without an IComponent child the XML is re-encoded unchanged, so the result is a valid host
    // state that ignores componentState.
    if (auto* component = xml->getChildByName(componentTag))
    {
        component->deleteAllTextElements();
        component->addTextElement(componentState.toBase64Encoding());
    }
    juce::AudioProcessor::copyXmlToBinary(*xml, result);
    return result;
}

namespace WrapperBlob
{
bool hasPrivateTag(const juce::MemoryBlock& blob)
{
    const auto tagSize = std::strlen(privateTag);
    // The blob must hold at least the tag and the 8-byte size field; with the 15-byte tag that is
    // 23 bytes.
    return blob.getSize() >= tagSize + sizeof(juce::uint64)
        && std::memcmp(static_cast<const char*>(blob.getData()) + blob.getSize() - tagSize, privateTag, tagSize) == 0;
}

size_t privateSizeOffset(const juce::MemoryBlock& blob)
{
    // For a 100-byte blob the size field starts at 100 - 15 - 8 = 77.
    return blob.getSize() - std::strlen(privateTag) - sizeof(juce::uint64);
}

juce::uint64 privateSize(const juce::MemoryBlock& blob)
{
    juce::uint64 size = 0;
    std::memcpy(&size, static_cast<const char*>(blob.getData()) + privateSizeOffset(blob), sizeof(size));
    // The field is stored little-endian; swapIfBigEndian turns it into a native value on either
    // byte order, and setPrivateSize does the reverse.
    return juce::ByteOrder::swapIfBigEndian(size);
}

void setPrivateSize(juce::MemoryBlock& blob, juce::uint64 size)
{
    size = juce::ByteOrder::swapIfBigEndian(size);
    std::memcpy(static_cast<char*>(blob.getData()) + privateSizeOffset(blob), &size, sizeof(size));
}
} // namespace WrapperBlob

namespace ProcessorBlob
{
size_t frameSize(const juce::MemoryBlock& blob)
{
    // Needs the header and at least the trailing zero byte.
    if (blob.getSize() < headerSize + 1 || std::memcmp(blob.getData(), "VC2!", 4) != 0)
        return 0;
    const auto length = (size_t) juce::ByteOrder::littleEndianInt(static_cast<const char*>(blob.getData()) + 4);
    const auto size = headerSize + length + 1;
    // A length that runs past the blob's end counts as no frame; for L = 10 the frame is 8 + 10 +
    // 1 = 19 bytes.
    return size <= blob.getSize() ? size : 0;
}

juce::String xmlText(const juce::MemoryBlock& blob)
{
    const auto size = frameSize(blob);
    if (size == 0)
        return {};
    // Skips the header and leaves out the trailing zero byte.
    return juce::String::fromUTF8(static_cast<const char*>(blob.getData()) + headerSize,
                                  (int) (size - headerSize - 1));
}

juce::MemoryBlock make(const juce::String& text)
{
    juce::MemoryOutputStream out;
    const auto length = (juce::uint32) text.getNumBytesAsUTF8();
    out.write("VC2!", 4);
    out.writeInt((int) length); // little-endian
    out.write(text.toRawUTF8(), length);
    out.writeByte(0);
    return out.getMemoryBlock();
}

juce::MemoryBlock withXmlText(const juce::MemoryBlock& blob, const juce::String& text)
{
    auto result = make(text);
    const auto size = frameSize(blob);
    if (size > 0)
        result.append(static_cast<const char*>(blob.getData()) + size, blob.getSize() - size);
    return result;
}
} // namespace ProcessorBlob
} // namespace testhost
