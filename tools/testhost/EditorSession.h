#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <memory>

namespace testhost
{
// A plug-in's editor opened as a DAW opens it: JUCE's host-side editor for the instance
// (for a VST3, the IPlugView behind JUCE's VST3 window) inside a top-level window of the
// host on the desktop. The host window follows the editor's size, as a DAW's does when the
// plug-in resizes its view. Needs an X server; close before the instance goes.
class EditorSession
{
public:
    EditorSession(juce::AudioPluginInstance& instance, juce::Point<int> windowTopLeft);
    ~EditorSession();
    EditorSession(const EditorSession&) = delete;
    EditorSession& operator=(const EditorSession&) = delete;

    bool isOpen() const { return editor != nullptr && window.isOnDesktop(); }

    // The editor's size as the host sees it: what JUCE's host took from the plug-in's view
    // (its getSize, then every resizeView), in the host's pixels.
    juce::Rectangle<int> getViewBounds() const;

    // X windows: the host's top-level window, and the window JUCE's host hands the plug-in
    // to embed its own in (0 when the editor is not an embedded one).
    unsigned long getHostWindowId() const;
    unsigned long getEmbeddingWindowId() const;

private:
    struct HostWindow : juce::Component, juce::ComponentListener
    {
        void componentMovedOrResized(juce::Component& content, bool, bool wasResized) override;
        void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::black); }
    };

    HostWindow window;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};
} // namespace testhost
