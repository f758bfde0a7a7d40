#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <vector>

namespace testsupport
{
// The private section JUCE's standard VST3 wrapper appends to a component state, built the
// way its getStateInformation builds it: 8 zero bytes, the tree as JUCE's own value-tree
// writer writes it (nothing for an invalid tree), the tree's size as a 64-bit number and
// the tag "JUCEPrivateData".
inline std::vector<char> jucePrivateSection(const juce::ValueTree& tree)
{
    juce::MemoryOutputStream out;
    out.writeInt64(0);
    if (tree.isValid())
        tree.writeToStream(out);
    out.writeInt64((juce::int64) out.getDataSize() - 8);
    out << "JUCEPrivateData";
    const auto* data = static_cast<const char*>(out.getData());
    return { data, data + out.getDataSize() };
}

// The tree JUCE's wrapper keeps there: its bypass switch.
inline juce::ValueTree jucePrivateBypass(const juce::var& value)
{
    juce::ValueTree tree("JUCEPrivateData");
    tree.setProperty("Bypass", value, nullptr);
    return tree;
}
} // namespace testsupport
