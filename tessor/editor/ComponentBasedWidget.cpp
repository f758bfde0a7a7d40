#include "ComponentBasedWidget.h"

ComponentBasedWidget::ComponentBasedWidget(AssetsManager* assetsManager, const juce::ValueTree& node,
                                           juce::UndoManager* undo, Controller* owner,
                                           const juce::String& name)
    : Widget<juce::Component>(assetsManager, node, undo, owner, name)
{
    resendProperties();
}
