#pragma once

#include "ComponentBasedWidget.h"

// The point a patch cable leaves from: a square centred on the node's `x` and `y`.
class CableOrigin : public ComponentBasedWidget
{
public:
    CableOrigin(AssetsManager* assetsManager, const juce::ValueTree& node, juce::UndoManager* undo,
                Controller* owner, const juce::String& name);

    void positionChanged(const juce::var& x, const juce::var& y) override;

    int size = 96;
};
