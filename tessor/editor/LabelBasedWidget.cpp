/*
 * Shows the node's text value in a framework label, turning any value into a string.
 */
#include "LabelBasedWidget.h"

LabelBasedWidget::LabelBasedWidget(AssetsManager* assetsManager, const juce::ValueTree& node,
                                   juce::UndoManager* undo, Controller* owner,
                                   const juce::String& name)
    : Widget(assetsManager, node, undo, owner, name)
{
    resendProperties();
}

void LabelBasedWidget::textChanged(const juce::var& value)
{
    // No label listener hears a change that came from the attribute.
    setText(value.toString(), juce::dontSendNotification);
}
