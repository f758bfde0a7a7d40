// The private section after the processor's blob in a component state: written as JUCE's
// standard wrapper writes it, and read only in that exact encoding.
#include <gtest/gtest.h>
#include "StateTrailer.h"
#include "JucePrivateSection.h"

namespace
{
using testsupport::jucePrivateSection;
using testsupport::jucePrivateBypass;

// A minimal framed blob: magic, length 1 stored least significant byte first, the one-byte text
// 'x' and the closing zero; 1 + 9 = 10 bytes.
const std::vector<char> blob { 'V', 'C', '2', '!', 1, 0, 0, 0, 'x', 0 };

std::vector<char> joined(std::vector<char> first, const std::vector<char>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

StateTrailer::Contents readBytes(const std::vector<char>& bytes)
{
    // A heap copy of exactly the size, so a read past the end is caught by the sanitizers.
    auto copy = std::make_unique<char[]>(std::max<size_t>(bytes.size(), 1));
    std::copy(bytes.begin(), bytes.end(), copy.get());
    return StateTrailer::read(copy.get(), bytes.size());
}
} // namespace

TEST(StateTrailer, WritesExactlyWhatJucesStandardWrapperWrites)
{
    EXPECT_EQ(StateTrailer::make(true), jucePrivateSection(jucePrivateBypass(true)));
    EXPECT_EQ(StateTrailer::make(false), jucePrivateSection(jucePrivateBypass(false)));
    // With no switch at all, make must match JUCE's section for an invalid, default-constructed
    // tree.
    EXPECT_EQ(StateTrailer::make(std::nullopt), jucePrivateSection(juce::ValueTree()));
}

TEST(StateTrailer, ReadsTheBlobAndTheSwitchBack)
{
    for (const auto bypass : { std::optional<bool>(true), std::optional<bool>(false), std::optional<bool>() })
    {
        SCOPED_TRACE(bypass.has_value() ? (*bypass ? "on" : "off") : "empty section");
        const auto contents = readBytes(joined(blob, jucePrivateSection(bypass.has_value() ? jucePrivateBypass(*bypass)
                                                                                     : juce::ValueTree())));
        EXPECT_TRUE(contents.intact);
        // blobSize is where the section begins, so the reader must split off exactly the ten bytes
        // of the blob.
        EXPECT_EQ(contents.blobSize, blob.size());
        EXPECT_EQ(contents.bypass, bypass);
    }
}

TEST(StateTrailer, TreesJuceCouldReadButDoesNotWriteAreDamaged)
{
    auto withTwoProperties = jucePrivateBypass(true);
    withTwoProperties.setProperty("Other", 1, nullptr);
    auto withChild = jucePrivateBypass(true);
    withChild.appendChild(juce::ValueTree("Child"), nullptr);
    juce::ValueTree renamed("PrivateData");
    renamed.setProperty("Bypass", true, nullptr);
    juce::ValueTree otherProperty("JUCEPrivateData");
    otherProperty.setProperty("bypass", true, nullptr);

    // JUCE could read each of these trees, but none is the single-property tree it writes, and the
    // reader must reject every one.
    const std::vector<std::pair<const char*, juce::ValueTree>> trees {
        { "a second property", withTwoProperties }, { "a child", withChild },
        { "another type", renamed },                { "the property in lower case", otherProperty },
        { "the switch as a number", jucePrivateBypass(1) }, { "the switch as text", jucePrivateBypass("true") },
        { "an empty tree", juce::ValueTree("JUCEPrivateData") },
    };
    for (const auto& [what, tree] : trees)
    {
        SCOPED_TRACE(what);
        EXPECT_FALSE(readBytes(joined(blob, jucePrivateSection(tree))).intact);
    }
}

TEST(StateTrailer, EveryCutAndEveryChangedByteOfTheSectionIsDamaged)
{
    const auto section = StateTrailer::make(true);
    const auto state = joined(blob, section);

    // Cut at every byte from the end, down to a section without a blob in front of it.
    for (size_t cut = 1; cut <= state.size(); ++cut)
        EXPECT_FALSE(readBytes(std::vector<char>(state.begin(), state.end() - (std::ptrdiff_t) cut)).intact)
            << "cut " << cut;
    // Dropping the blob, and then more and more of the section's head, also never leaves an intact
    // state.
    for (size_t start = blob.size(); start < state.size(); ++start)
        EXPECT_FALSE(readBytes(std::vector<char>(state.begin() + (std::ptrdiff_t) start, state.end())).intact)
            << "from " << start;

    // Every byte of the section changed: only the switch's marker byte can turn it into the
    // other valid section.
    const auto marker = state.size() - 8 - 15 - 2;
    for (size_t at = blob.size(); at < state.size(); ++at)
    {
        auto changed = state;
        changed[at] = (char) (changed[at] + 1);
        const auto contents = readBytes(changed);
        if (at == marker)
            EXPECT_TRUE(contents.intact && contents.bypass == false);
        else
            EXPECT_FALSE(contents.intact) << "byte " << at;
    }
}

TEST(StateTrailer, SizeFieldsPointingAnywhereAreDamaged)
{
    const auto state = joined(blob, StateTrailer::make(true));
    const auto sizeAt = state.size() - 15 - 8;
    const juce::uint64 intact = 29;
    // These are the intact size off by one either way, sizes near the state's total length, and
    // sizes at or above 2^32 and 2^63 up to the largest 64-bit value.
    const juce::uint64 sizes[] = { 0, intact - 1, intact + 1, state.size() - 31, state.size() - 30, state.size(),
                                   juce::uint64 { 1 } << 32, juce::uint64 { 1 } << 63, ~juce::uint64 { 0 },
                                   ~juce::uint64 { 0 } - 30 };
    for (const auto size : sizes)
    {
        auto damaged = state;
        // Each candidate size is written over the eight-byte field, least significant byte first.
        for (size_t i = 0; i < 8; ++i)
            damaged[sizeAt + i] = (char) ((size >> (8 * i)) & 0xff);
        EXPECT_FALSE(readBytes(damaged).intact) << "size " << size;
    }
}

TEST(StateTrailer, AStateWithoutASectionIsNotIntact)
{
    EXPECT_FALSE(readBytes(blob).intact);
    EXPECT_FALSE(readBytes({}).intact);
    // A null pointer with a non-zero size is reported as not intact instead of being read.
    EXPECT_FALSE(StateTrailer::read(nullptr, 100).intact);
}
