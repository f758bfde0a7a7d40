#pragma once

#include <juce_graphics/juce_graphics.h>
#include <optional>
#include <vector>

struct _XDisplay; // Xlib's Display, kept out of this header with its macros

namespace testhost
{
// The X server as a user's eyes and hands see it, through a connection of the host's own:
// where windows are on the root window, clicks through the XTest extension, and pixels read
// back from the root window (Xvfb composes nothing, so what is there is what is shown).
// A plug-in's editor is an X window of the plug-in's own: JUCE can neither click into it nor
// snapshot it from the host's side.
class XScreen
{
public:
    using WindowId = unsigned long;

    struct Geometry
    {
        juce::Rectangle<int> onRoot; // position relative to the root window's top-left
        bool mapped = false;         // viewable: mapped, and every ancestor too
    };

    XScreen(); // connects to $DISPLAY
    ~XScreen();
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    bool isOpen() const { return display != nullptr; }
    bool hasXTest() const { return xtest; }
    juce::Rectangle<int> rootBounds() const;

    // Whether some client has created the atom `name` (asked without creating it).
    bool hasAtom(const char* name) const;

    std::optional<Geometry> geometryOf(WindowId window) const;
    std::vector<WindowId> childrenOf(WindowId window) const; // bottom to top
    // The topmost mapped child: in a host's window, the window the plug-in made there.
    std::optional<Geometry> topmostMappedChildOf(WindowId window) const;

    // Moves the pointer to the point (root coordinates), no button pressed.
    bool move(juce::Point<int> onRoot) const;

    // Moves the pointer to the point (root coordinates), presses and releases the button.
    bool click(juce::Point<int> onRoot, int button = 1) const;

    // Presses the button at `from`, moves the pointer to `to` in a few steps, releases it there.
    bool drag(juce::Point<int> from, juce::Point<int> to, int button = 1) const;

    // The root window's pixels in `area` (clipped to the screen), opaque ARGB.
    juce::Image grab(juce::Rectangle<int> area) const;

private:
    _XDisplay* display = nullptr;
    bool xtest = false;
};
} // namespace testhost
