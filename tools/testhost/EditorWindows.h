#pragma once

#include <juce_graphics/juce_graphics.h>

namespace testhost
{
// An open plug-in editor as the editor command sees it: the size the host took from the
// plug-in's view and the X windows it lives in.
class EditorWindows
{
public:
    virtual ~EditorWindows() = default;

    virtual bool isOpen() const = 0;

    // What the host took from the plug-in's view (its getSize, then every resizeView), in the
    // host's pixels.
    virtual juce::Rectangle<int> getViewBounds() const = 0;

    // The host's top-level window, and the window the plug-in's own is embedded in (0 when
    // there is none).
    virtual unsigned long getHostWindowId() const = 0;
    virtual unsigned long getEmbeddingWindowId() const = 0;
};
} // namespace testhost
