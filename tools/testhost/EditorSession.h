#pragma once

#include "EditorWindows.h"
#include <juce_audio_processors/juce_audio_processors.h>
#include <memory>

namespace testhost
{
// A plug-in's editor opened as a DAW opens it: JUCE's host-side editor for the instance
// (for a VST3, the IPlugView behind JUCE's VST3 window) inside a top-level window of the
// host on the desktop. The host window follows the editor's size, as a DAW's does when the
// plug-in resizes its view. Needs an X server; close before the instance goes.
class EditorSession : public EditorWindows
{
public:
    EditorSession(juce::AudioPluginInstance& instance, juce::Point<int> windowTopLeft);
    ~EditorSession() override;
    EditorSession(const EditorSession&) = delete;
    EditorSession& operator=(const EditorSession&) = delete;

    bool isOpen() const override { return editor != nullptr && window.isOnDesktop(); }

    juce::Rectangle<int> getViewBounds() const override;

    // The embedding window is the one JUCE's host hands the plug-in to embed its own in.
    unsigned long getHostWindowId() const override;
    unsigned long getEmbeddingWindowId() const override;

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
