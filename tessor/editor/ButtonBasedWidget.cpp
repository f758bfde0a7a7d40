#include "ButtonBasedWidget.h"

#include "IDs.h"

template <typename T>
ButtonBasedWidget<T>::ButtonBasedWidget(AssetsManager* assetsManager, const juce::ValueTree& node,
                                        juce::UndoManager* undo, Controller* owner,
                                        const juce::String& name)
    : Widget<T>(assetsManager, node, undo, owner, name)
{
    // A radio button is a plain toggle until a script gives it a group.
    if (node.hasType(IDs::ToggleButton) || node.hasType(IDs::RadioButton))
        this->setClickingTogglesState(true);

    // Protected: a failing script prints its error line and the click is over.
    this->onClick = [this] { this->runOnClick(); };
}

template <typename T>
void ButtonBasedWidget<T>::setToggled(bool on)
{
    this->setToggleState(on, juce::dontSendNotification);
}

template <typename T>
void ButtonBasedWidget<T>::setRadio(int groupId)
{
    // The framework turns the rest of the group off only when the id changes and this one is on.
    if (groupId != this->getRadioGroupId())
        this->setRadioGroupId(groupId, juce::dontSendNotification);
}

template <typename T>
void ButtonBasedWidget<T>::setToggable(bool clickingToggles)
{
    this->setClickingTogglesState(clickingToggles);
}

template class ButtonBasedWidget<juce::TextButton>;
template class ButtonBasedWidget<juce::ImageButton>;
