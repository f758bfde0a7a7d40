#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Repaints what a slider's value popup covered once it goes. The popup is a desktop window of
// its own; when JUCE destroys it, it syncs with the X server, and that sync reads the expose
// event for the editor beneath into Xlib's queue. Inside a plug-in nothing then wakes the editor
// to handle it (the host's run loop watches the connection's descriptor, which has nothing more
// to read), so the popup's image stayed on screen until some other X event arrived.
class PopupTrail : private juce::ComponentListener
{
public:
    explicit PopupTrail(juce::Component& popupOwner) : owner(popupOwner) {}
    ~PopupTrail() override;
    PopupTrail(const PopupTrail&) = delete;
    PopupTrail& operator=(const PopupTrail&) = delete;

    // Follows the owner's popup, if it shows one that is not followed yet.
    void follow(juce::Component* popup);

private:
    void componentMovedOrResized(juce::Component& popup, bool wasMoved, bool wasResized) override;
    void componentVisibilityChanged(juce::Component& popup) override;
    void componentBeingDeleted(juce::Component& popup) override;

    // Repaints the owner's window over an area of the screen.
    void repaintOwner(juce::Rectangle<int> screenArea);
    void stopFollowing();

    juce::Component& owner;
    juce::Component* followed = nullptr;
    juce::Rectangle<int> lastScreenArea;
};
