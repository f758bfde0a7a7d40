#pragma once

#include "Widget.h"

// The widget on a plain component: panels, containers, decorations, sockets, placeholders and
// device names. Its node's attributes are applied once it is built.
class ComponentBasedWidget : public Widget<juce::Component>
{
public:
    ComponentBasedWidget(AssetsManager* assetsManager, const juce::ValueTree& node, juce::UndoManager* undo,
                         Controller* owner, const juce::String& name);

    // Every mouse release runs the script's onClick, whatever the button, position or clicks.
    void mouseUp(const juce::MouseEvent& event) override;

    // A device name shows its image and then its text, a socket the top frame of a three-frame
    // strip, every other element what drawComponentBasedWidget draws.
    void paint(juce::Graphics& g) override;

private:
    void paintDeviceName(juce::Graphics& g);
};
