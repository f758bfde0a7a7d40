#pragma once

#include <memory>
#include <string>
#include <vector>
#include <juce_audio_processors/juce_audio_processors.h>
#include "AssetsManager.h"
#include "Motherboard.h"
#include "TempFolder.h"

namespace coretest
{
using testsupport::TempFolder;

// An assets folder holding one machine document and a processor built from it; nothing is
// embedded unless a lookup is given.
struct Device
{
    explicit Device(const juce::String& machineXml, AssetsManager::ResourceLookup lookup = {});

    TempFolder folder;
    AssetsManager assets;
    std::unique_ptr<Motherboard> board;

    Motherboard& operator*() { return *board; }
    Motherboard* operator->() { return board.get(); }
};

// The processor of the shipped document, read from the embedded resources only.
std::unique_ptr<Motherboard> makeShippedBoard();
AssetsManager& embeddedAssets();

// A machine document whose document-owner holds `properties` (XML of property elements).
juce::String documentWithProperties(const juce::String& properties, const juce::String& productId = "testdevice");

juce::RangedAudioParameter& parameter(Motherboard& board, const juce::String& id);

// A parameter as the host reaches it (the concrete classes hide their text functions).
inline juce::AudioProcessorParameter& host(juce::AudioProcessorParameter& p) { return p; }

// Every parameter's normalised value, in parameter order.
std::vector<float> snapshot(juce::AudioProcessor& processor);
void expectSameValues(const std::vector<float>& before, const std::vector<float>& after, const std::string& context);

// A state blob around `text`: "VC2!", the given length (the text's size by default), the
// text and a zero byte.
std::vector<char> makeBlob(const std::string& text);
std::vector<char> makeBlob(const std::string& text, juce::int32 lengthField);
std::vector<char> toBytes(const juce::MemoryBlock& block);

// Hands `bytes` to the processor from a heap buffer of exactly their size.
void restore(juce::AudioProcessor& processor, const std::vector<char>& bytes);

// Shorthand for the embedded lookup that knows nothing.
inline const char* noResource(const char*, int& size)
{
    size = 0;
    return nullptr;
}
} // namespace coretest
