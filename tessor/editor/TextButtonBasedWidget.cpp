/*
 * Keeps a text button's label in step with the node's `text` attribute.
 */
#include "TextButtonBasedWidget.h"

TextButtonBasedWidget::TextButtonBasedWidget(AssetsManager* assetsManager, const juce::ValueTree& node,
                                             juce::UndoManager* undo, Controller* owner,
                                             const juce::String& name)
    : ButtonBasedWidget(assetsManager, node, undo, owner, name)
{
    // Replays every node property now that this class exists, so textChanged receives the initial
    // text.
    resendProperties();
}

void TextButtonBasedWidget::textChanged(const juce::var& value)
{
    setButtonText(value.toString());
}
