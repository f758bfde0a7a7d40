#pragma once

#include "ComponentBasedWidget.h"

#include <memory>

// The widget of one top-level panel or container, and the editor's only widget factory: it
// builds a widget for every child element it knows, in document order, and owns them.
class ContainerBasedWidget : public ComponentBasedWidget
{
public:
    ContainerBasedWidget(AssetsManager* assetsManager, const juce::ValueTree& node, juce::UndoManager* undo,
                         Controller* owner, const juce::String& name);
    ~ContainerBasedWidget() override;

    // The built widgets, in document order; each is also a child component, later ones in front.
    juce::OwnedArray<juce::Component> widgets;

private:
    void buildChildren();
    std::unique_ptr<juce::Component> createWidget(const juce::ValueTree& child);
};
