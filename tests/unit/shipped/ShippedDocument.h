#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <vector>

// The shipped machine document as the editor reads it: the embedded copy, which the assets
// tests prove equal to the file in assets/.
namespace shippedtest
{
const juce::ValueTree& shippedMachine();

// The first `controller` element, whose `lua` is the controller script.
juce::ValueTree controllerNode();

// The designs the editor can open, in document order.
std::vector<juce::ValueTree> audioPluginDesigns();
juce::ValueTree audioPluginDesign(const juce::String& name);

// The first child of `node` whose `name` attribute is `name`, or an invalid tree.
juce::ValueTree childNamed(const juce::ValueTree& node, const juce::String& name);

// The node a dotted path names from a design, as the editor resolves paths from its panels.
juce::ValueTree nodeAtPath(const juce::ValueTree& design, const juce::String& path);
} // namespace shippedtest
