#pragma once

#include "ButtonBasedWidget.h"

// An image button showing the two halves of its strip: the top one when up or under the mouse,
// the bottom one when pressed or toggled on.
class ImageButtonBasedWidget : public ButtonBasedWidget<juce::ImageButton>
{
public:
    ImageButtonBasedWidget(AssetsManager* assetsManager, const juce::ValueTree& node, juce::UndoManager* undo,
                           Controller* owner, const juce::String& name);

    void imageChanged(const juce::var& value) override;
};
