#pragma once

#include "Widget.h"

// A framework button whose clicks run the widget's script `onClick`, driven by scripts through
// setToggled, setRadio and setToggable. None of those three notifies anyone.
template <typename T>
class ButtonBasedWidget : public Widget<T>
{
public:
    ButtonBasedWidget(AssetsManager* assetsManager, const juce::ValueTree& node, juce::UndoManager* undo,
                      Controller* owner, const juce::String& name);

    void setToggled(bool on) override;
    void setRadio(int groupId) override;
    void setToggable(bool clickingToggles) override;
};

extern template class ButtonBasedWidget<juce::TextButton>;
extern template class ButtonBasedWidget<juce::ImageButton>;
