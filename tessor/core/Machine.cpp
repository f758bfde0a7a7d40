/*
 * Builds the machine tree from an XML machine document. parseDocument prefers the assets folder's
 * file when it exists and embedded-only mode is off, falls back to the embedded resource when a
 * resource lookup is set, and otherwise gives nothing. loadMachineDocument copies the root
 * element's attributes as the tree's properties and each child element as a child tree.
 */
#include "Machine.h"
#include "IDs.h"

namespace
{
std::unique_ptr<juce::XmlElement> parseDocument(AssetsManager& assets, const juce::String& name)
{
    if (assets.assetExistsAsFile(name) && !assets.embeddedOnly)
    {
        const juce::File file(assets.assetsFolder.getFullPathName() + juce::File::getSeparatorString() + name);
        return juce::XmlDocument::parse(file);
    }
    if (assets.resourceLookup)
    {
        const auto [data, size] = assets.getResource(name);
        if (data != nullptr)
            return juce::XmlDocument::parse(juce::String::createStringFromData(data, size));
    }
    return nullptr;
}
} // namespace

void Machine::loadMachineDocument(AssetsManager* assets, const juce::String& assetName)
{
    // The reset comes before every early return, so a null assets manager or an unreadable
    // document leaves an empty machine tree and not the previous document's.
    machine = juce::ValueTree(IDs::Machine);
    assetsManager = assets;
    if (assets == nullptr)
        return;

    const auto root = parseDocument(*assets, assetName);
    if (root == nullptr)
        return;

    for (int i = 0; i < root->getNumAttributes(); ++i)
        machine.setProperty(juce::Identifier(root->getAttributeName(i)), root->getAttributeValue(i), nullptr);
    for (auto* child : root->getChildIterator())
        machine.appendChild(juce::ValueTree::fromXml(*child), nullptr);
}

juce::ValueTree Machine::customPropertiesSection(const juce::Identifier& section) const
{
    // getChildWithName gives an invalid tree for a missing child and keeps doing so further down,
    // so a missing level at any depth gives an empty result.
    return machine.getChildWithName(IDs::Motherboard)
        .getChildWithName(IDs::CustomProperties)
        .getChildWithName(section);
}
