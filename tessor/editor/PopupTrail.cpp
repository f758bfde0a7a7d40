/*
 * Watches at most one popup through component-listener callbacks and keeps the screen area it last
 * showed in. Every move, resize, visibility change or deletion repaints the owner's window over
 * that old area. follow switches popups, and stopFollowing detaches the listener before dropping
 * the pointer.
 */
#include "PopupTrail.h"

namespace
{
juce::Rectangle<int> shownScreenArea(juce::Component& popup)
{
    // A hidden popup covers nothing, and the empty area makes repaintOwner do nothing.
    if (!popup.isShowing())
        return {};
    return popup.localAreaToGlobal(popup.getLocalBounds());
}
} // namespace

PopupTrail::~PopupTrail()
{
    stopFollowing();
}

void PopupTrail::follow(juce::Component* popup)
{
    if (popup == followed)
        return;
    stopFollowing();
    if (popup == nullptr)
        return;
    followed = popup;
    lastScreenArea = shownScreenArea(*popup);
    popup->addComponentListener(this);
}

void PopupTrail::stopFollowing()
{
    if (followed != nullptr)
        followed->removeComponentListener(this);
    followed = nullptr;
    lastScreenArea = {};
}

void PopupTrail::componentMovedOrResized(juce::Component& popup, bool, bool)
{
    componentVisibilityChanged(popup);
}

// Repaints where the popup was; what it covers now is its own to paint.
void PopupTrail::componentVisibilityChanged(juce::Component& popup)
{
    repaintOwner(lastScreenArea);
    lastScreenArea = shownScreenArea(popup);
}

void PopupTrail::componentBeingDeleted(juce::Component&)
{
    repaintOwner(lastScreenArea);
    // The component removes its listeners itself.
    followed = nullptr;
    lastScreenArea = {};
}

void PopupTrail::repaintOwner(juce::Rectangle<int> screenArea)
{
    if (screenArea.isEmpty())
        return;
    // Converted from screen to window coordinates and widened by a pixel on each side, so a 10×10
    // area becomes 12×12.
    if (auto* window = owner.getTopLevelComponent())
        window->repaint(window->getLocalArea(nullptr, screenArea).expanded(1));
}
