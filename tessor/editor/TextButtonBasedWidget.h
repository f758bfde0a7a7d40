#pragma once

#include "ButtonBasedWidget.h"

// A text button drawn by the widget's script hooks; its text follows the `text` attribute and
// starts as the widget's name.
class TextButtonBasedWidget : public ButtonBasedWidget<juce::TextButton>
{
public:
    TextButtonBasedWidget(AssetsManager* assetsManager, const juce::ValueTree& node, juce::UndoManager* undo,
                          Controller* owner, const juce::String& name);

    void textChanged(const juce::var& value) override;
};
