#pragma once

#include "EditorWindows.h"
#include <juce_core/juce_core.h>
#include <memory>

namespace testhost
{
// The built module's editor as a host made of the VST3 SDK's interfaces alone shows it (the
// SDK's reference host, and DAWs not built on JUCE): the module's component and controller
// made from its factory and connected, the view attached to the host's top-level X window,
// the XEmbed embed notify sent to the plug-in's own window, and every resizeView followed (the
// host's window takes the size, then the view gets onSize). Unlike JUCE's hosting, the host
// never sizes the plug-in's window: the size that window has is the plug-in's doing alone.
// The host's run loop for the plug-in is the JUCE message loop. Needs an X server.
class SdkFrameSession : public EditorWindows
{
public:
    SdkFrameSession(const juce::String& bundlePath, juce::Point<int> windowTopLeft);
    ~SdkFrameSession() override;
    SdkFrameSession(const SdkFrameSession&) = delete;
    SdkFrameSession& operator=(const SdkFrameSession&) = delete;

    bool isOpen() const override;
    juce::Rectangle<int> getViewBounds() const override;

    // The plug-in's window is a child of the host's top-level window itself.
    unsigned long getHostWindowId() const override;
    unsigned long getEmbeddingWindowId() const override { return getHostWindowId(); }

private:
    struct Host;
    std::unique_ptr<Host> host;
};
} // namespace testhost
