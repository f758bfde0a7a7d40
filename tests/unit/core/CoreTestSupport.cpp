/*
 * Helpers shared by the core tests. They build a Motherboard from a machine document, either
 * written into a temporary folder or read from embedded resources. They also read and compare
 * parameter values, and build or replay state blobs. A Device writes its document before
 * constructing the board, so the board finds the file through assets when it is built.
 */
#include "CoreTestSupport.h"
#include <BinaryData.h>
#include <cstring>
#include <gtest/gtest.h>

namespace coretest
{
// Members initialise in declaration order (folder, then assets, then board), so folder.path() is
// ready when assets is built.
Device::Device(const juce::String& machineXml, AssetsManager::ResourceLookup lookup)
    : assets(folder.path(), std::move(lookup))
{
    folder.write("machine.xml", machineXml);
    // The board is built only after the file is written, because the Motherboard constructor is
    // given the document name to read through assets.
    board = std::make_unique<Motherboard>(&assets, "machine.xml");
}

AssetsManager& embeddedAssets()
{
    // Built on the first call and shared by every later call, so all tests see one manager whose
    // lookup is BinaryData::getNamedResource.
    static AssetsManager assets(juce::File("/nonexistent/korvane-assets"), BinaryData::getNamedResource);
    return assets;
}

std::unique_ptr<Motherboard> makeShippedBoard()
{
    return std::make_unique<Motherboard>(&embeddedAssets(), "machine.xml");
}

juce::String documentWithProperties(const juce::String& properties, const juce::String& productId)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<machine long-name=\"Test Device\" product-id=\"" + productId
           + "\"><motherboard><custom-properties><document-owner>" + properties
           + "</document-owner></custom-properties></motherboard></machine>";
}

juce::RangedAudioParameter& parameter(Motherboard& board, const juce::String& id)
{
    auto* p = board.parameters.getParameter(id);
    // A misspelled id fails the test with its name instead of dereferencing null.
    if (p == nullptr)
        throw std::runtime_error(("no parameter " + id).toStdString());
    return *p;
}

std::vector<float> snapshot(juce::AudioProcessor& processor)
{
    std::vector<float> values;
    for (auto* p : processor.getParameters())
        values.push_back(p->getValue());
    return values;
}

void expectSameValues(const std::vector<float>& before, const std::vector<float>& after, const std::string& context)
{
    ASSERT_EQ(before.size(), after.size()) << context;
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(before[i], after[i]) << context << " (parameter " << i << ")";
}

std::vector<char> makeBlob(const std::string& text)
{
    return makeBlob(text, (juce::int32) text.size());
}

std::vector<char> makeBlob(const std::string& text, juce::int32 lengthField)
{
    std::vector<char> bytes { 'V', 'C', '2', '!' };
    // The signed length is reinterpreted as unsigned and written least significant byte first, so
    // 258 gives bytes 2, 1, 0, 0 and -1 gives four 0xFF bytes.
    const auto length = (juce::uint32) lengthField;
    for (int i = 0; i < 4; ++i)
        bytes.push_back((char) (length >> (8 * i)));
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

std::vector<char> toBytes(const juce::MemoryBlock& block)
{
    const auto* data = static_cast<const char*>(block.getData());
    return { data, data + block.getSize() };
}

void restore(juce::AudioProcessor& processor, const std::vector<char>& bytes)
{
    // Exactly sized, so that a read past the end is caught by the address sanitizer.
    const auto size = bytes.size();
    std::unique_ptr<char[]> copy(new char[size]);
    if (size > 0)
        std::memcpy(copy.get(), bytes.data(), size);
    processor.setStateInformation(copy.get(), (int) size);
}
} // namespace coretest
