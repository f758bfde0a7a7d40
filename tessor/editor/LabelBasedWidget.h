#pragma once

#include "Widget.h"

// A label drawn by the widget's script hook; its text follows the `text` attribute.
class LabelBasedWidget : public Widget<juce::Label>
{
public:
    LabelBasedWidget(AssetsManager* assetsManager, const juce::ValueTree& node, juce::UndoManager* undo,
                     Controller* owner, const juce::String& name);

    void textChanged(const juce::var& value) override;
};
