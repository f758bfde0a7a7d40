#include "CableOrigin.h"

#include "WidgetGeometry.h"

CableOrigin::CableOrigin(AssetsManager* assetsManager, const juce::ValueTree& node, juce::UndoManager* undo,
                         Controller* owner, const juce::String& name)
    : ComponentBasedWidget(assetsManager, node, undo, owner, name)
{
    resendProperties();
}

void CableOrigin::positionChanged(const juce::var& x, const juce::var& y)
{
    // The centre is the document's position and is bounded like any other.
    setBounds(WidgetGeometry::position(x) - size / 2, WidgetGeometry::position(y) - size / 2, size, size);
}
