#pragma once

#include "Widget.h"

// The widget on a plain component: panels, containers, decorations, sockets, placeholders and
// device names. Its node's attributes are applied once it is built.
class ComponentBasedWidget : public Widget<juce::Component>
{
public:
    ComponentBasedWidget(AssetsManager* assetsManager, const juce::ValueTree& node, juce::UndoManager* undo,
                         Controller* owner, const juce::String& name);
};
