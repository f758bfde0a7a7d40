#pragma once

#include <memory>
#include <juce_data_structures/juce_data_structures.h>

// The processor's state blob: "VC2!", a 32-bit little-endian length L, L bytes of
// single-line XML, a zero byte.
namespace StateBlob
{
// The state tree as an element named `rootName` (the tree's own type may be empty).
std::unique_ptr<juce::XmlElement> toXml(const juce::ValueTree& state, const juce::String& rootName);

void write(const std::unique_ptr<juce::XmlElement>& xml, juce::MemoryBlock& destination);

// The parsed root element, or nullptr when the blob is not one of ours. Never reads
// beyond `size` bytes.
std::unique_ptr<juce::XmlElement> read(const void* data, int size);

// Removes parameter entries whose value is not a finite number, so they cannot reach a parameter,
// and bounds the exponents of the others for JUCE's parser.
void dropNonFiniteValues(juce::XmlElement& root);
} // namespace StateBlob
