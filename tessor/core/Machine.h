#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include "AssetsManager.h"

// Holds the machine tree shared by the processor and its editor.
class Machine
{
public:
    juce::ValueTree machine { "machine" };
    AssetsManager* assetsManager = nullptr;

    // Fills the tree from the named machine document: the assets folder's file when it
    // exists and files are allowed, else the embedded resource. Leaves it empty otherwise.
    void loadMachineDocument(AssetsManager* assets, const juce::String& assetName);

    // machine / motherboard / custom-properties / <section>, or an empty tree.
    juce::ValueTree customPropertiesSection(const juce::Identifier& section) const;
};
