#pragma once

#include <juce_core/juce_core.h>

namespace testhost
{
// The state a JUCE host saves for a VST3 instance is XML ("VST3PluginState") carrying the
// component's and the controller's own states in Base64. These reach the component's part,
// which is the plug-in's VST3 wrapper blob, to inspect or replace it.
juce::MemoryBlock componentStateOf(const juce::MemoryBlock& hostState);
juce::MemoryBlock withComponentState(const juce::MemoryBlock& hostState, const juce::MemoryBlock& componentState);

// The JUCE VST3 wrapper's component state: the processor's blob, then 8 zero bytes, the
// wrapper's private data, the private data's size as a little-endian 64-bit number, and the
// tag "JUCEPrivateData" at the very end.
namespace WrapperBlob
{
constexpr const char* privateTag = "JUCEPrivateData";

bool hasPrivateTag(const juce::MemoryBlock& blob);
// Offset of the 64-bit private size field; only meaningful when hasPrivateTag().
size_t privateSizeOffset(const juce::MemoryBlock& blob);
juce::uint64 privateSize(const juce::MemoryBlock& blob);
void setPrivateSize(juce::MemoryBlock& blob, juce::uint64 size);
} // namespace WrapperBlob

// The processor's own blob: "VC2!", a 32-bit little-endian length L, L bytes of XML text,
// a zero byte. Parsing stops at the length field; anything after the frame is left alone.
namespace ProcessorBlob
{
// Size of the frame at the start of `blob`, or 0 when it does not start with one.
size_t frameSize(const juce::MemoryBlock& blob);
juce::String xmlText(const juce::MemoryBlock& blob);
juce::MemoryBlock make(const juce::String& xmlText);
// `blob` with its frame replaced by one around `xmlText`; the bytes after the frame stay.
juce::MemoryBlock withXmlText(const juce::MemoryBlock& blob, const juce::String& xmlText);
} // namespace ProcessorBlob
} // namespace testhost
