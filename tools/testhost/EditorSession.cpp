/*
 * Opens an instance's editor inside a black top-level desktop window that follows the editor's
 * size. The constructor places the editor in the window and makes the window its listener, so each
 * editor resize reaches componentMovedOrResized; the destructor undoes this in reverse before
 * taking the window off the desktop.
 */
#include "EditorSession.h"
#include <juce_gui_extra/juce_gui_extra.h>

namespace testhost
{
void EditorSession::HostWindow::componentMovedOrResized(juce::Component& content, bool, bool wasResized)
{
    if (wasResized)
        setSize(content.getWidth(), content.getHeight());
}

EditorSession::EditorSession(juce::AudioPluginInstance& instance, juce::Point<int> windowTopLeft)
    : editor(instance.createEditorIfNeeded())
{
    // With no editor the window never reaches the desktop, so isOpen stays false and the queries
    // give an empty rectangle or 0.
    if (editor == nullptr)
        return;
    window.setOpaque(true);
    window.setTopLeftPosition(windowTopLeft);
    window.setSize(editor->getWidth(), editor->getHeight());
    window.addAndMakeVisible(*editor);
    editor->addComponentListener(&window);
    window.addToDesktop(0);
    window.setVisible(true);
}

EditorSession::~EditorSession()
{
    if (editor != nullptr)
    {
        // The listener is removed before the editor is deleted, so the window is never told about
        // a component that is gone.
        editor->removeComponentListener(&window);
        window.removeChildComponent(editor.get());
        editor.reset();
    }
    window.removeFromDesktop();
}

juce::Rectangle<int> EditorSession::getViewBounds() const
{
    return editor != nullptr ? editor->getLocalBounds() : juce::Rectangle<int>();
}

unsigned long EditorSession::getHostWindowId() const
{
    auto* peer = window.getPeer();
    return peer != nullptr ? (unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle() : 0ul;
}

unsigned long EditorSession::getEmbeddingWindowId() const
{
    if (editor == nullptr)
        return 0;
    for (auto* child : editor->getChildren())
        if (auto* embedding = dynamic_cast<juce::XEmbedComponent*>(child))
            return embedding->getHostWindowID();
    return 0;
}
} // namespace testhost
