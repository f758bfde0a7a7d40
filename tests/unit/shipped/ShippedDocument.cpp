/*
 * Gives the tests one shared copy of the shipped machine document, loaded once from embedded
 * assets, and lookups into it. These are its controller node, the controller's audio-plugin
 * designs, a child by name, and a node by dotted path. Each lookup returns an invalid ValueTree
 * when nothing matches, so callers can chain lookups and check validity once at the end.
 */
#include "ShippedDocument.h"

#include "AssetsManager.h"
#include "IDs.h"
#include "Machine.h"

#include <BinaryData.h>

namespace shippedtest
{
const juce::ValueTree& shippedMachine()
{
    // A function-local static is initialised once, on the first call, and C++11 makes that
    // initialisation thread-safe; every later call returns the same tree.
    static const juce::ValueTree tree = [] {
        AssetsManager assets(juce::File(), BinaryData::getNamedResource);
        assets.embeddedOnly = true;
        Machine document;
        document.loadMachineDocument(&assets, "machine.xml");
        // ValueTree is a reference-counted handle, so the returned tree stays alive after the
        // Machine that loaded it is destroyed.
        return document.machine;
    }();
    return tree;
}

juce::ValueTree controllerNode()
{
    // Matches by element type, not by name attribute, and returns the first match or an invalid
    // tree.
    return shippedMachine().getChildWithName(IDs::Controller);
}

std::vector<juce::ValueTree> audioPluginDesigns()
{
    std::vector<juce::ValueTree> designs;
    for (const auto& child : controllerNode())
        if (child.hasType(IDs::Design) && child[IDs::Type].toString() == "audio-plugin")
            designs.push_back(child);
    return designs;
}

juce::ValueTree audioPluginDesign(const juce::String& name)
{
    for (const auto& design : audioPluginDesigns())
        if (design[IDs::Name].toString() == name)
            return design;
    return {};
}

juce::ValueTree childNamed(const juce::ValueTree& node, const juce::String& name)
{
    for (const auto& child : node)
        if (child[IDs::Name].toString() == name)
            return child;
    return {};
}

juce::ValueTree nodeAtPath(const juce::ValueTree& design, const juce::String& path)
{
    auto node = design;
    // For "root.settings" the segments are "root" then "settings"; once a segment matches nothing,
    // the node stays invalid and the remaining segments are skipped.
    for (const auto& segment : juce::StringArray::fromTokens(path, ".", ""))
        if (node.isValid())
            node = childNamed(node, segment);
    return node;
}
} // namespace shippedtest
