#include "ValueTreeWidget.h"

#include "IDs.h"

namespace
{
// Every widget starts with these, in this order; the node's own script runs later and may
// replace any of them.
const char* const defaultChunks[] = {
    "function drawComponentBasedWidget (width, height) end",

    "BubbleComponent = { backgroundColour = 0xa0000000, outlineColour = 0xa0ffffff }",

    "function drawButtonBackground (width, height, isHighlighted, isDown, isToggled,\n"
    "                               isConnectedOnLeft, isConnectedOnRight, isConnectedOnTop, isConnectedOnBottom)\n"
    "  if isDown or isToggled then\n"
    "    fillAll (0xffffffff)\n"
    "  else\n"
    "    setColour (0xffffffff)\n"
    "    drawRect (0, 0, width, height, 1)\n"
    "  end\n"
    "end",

    "function drawButtonText (width, height, isHighlighted, isDown, isToggled,\n"
    "                         isConnectedOnLeft, isConnectedOnRight, isConnectedOnTop, isConnectedOnBottom, text)\n"
    "  if isDown or isToggled then\n"
    "    setColour (0xff000000)\n"
    "  else\n"
    "    setColour (0xffffffff)\n"
    "  end\n"
    "  setFont (\"Roboto\", \"Black\", 12)\n"
    "  drawText (text, 0, 0, width, height, Justification.centred, false)\n"
    "end",

    "function drawLabel (width, height, isBeingEdited, isEnabled, text)\n"
    "  setColour (0xffffffff)\n"
    "  setFont (\"Roboto\", \"Light\", 12)\n"
    "  drawText (text, 0, 0, width, height, Justification.centred, false)\n"
    "end",
};

// Version 4, as 32 lower-case hexadecimal digits without dashes.
juce::String newUuid()
{
    return juce::Uuid().toString();
}
} // namespace

ValueTreeWidget::ValueTreeWidget(AssetsManager* assetsManager, const juce::ValueTree& node, juce::UndoManager* undo,
                                 Controller* owner)
    : assets(assetsManager), state(node), undoManager(undo), controller(owner)
{
    // Before listening, so that the widget hears of its uuid only with the other attributes.
    if (!state.hasProperty(IDs::Uuid))
        state.setProperty(IDs::Uuid, newUuid(), nullptr);

    state.addListener(this);

    // The controller's script functions and Settings are registered here, in this state,
    // once the controller offers its script interface.

    for (const auto* chunk : defaultChunks)
        runLuaCode(chunk);

    // Read once: a BubbleComponent that the node's script defines later is never looked at.
    setColour(juce::BubbleComponent::backgroundColourId,
              juce::Colour(luaState.getField<juce::uint32>("BubbleComponent", "backgroundColour")));
    setColour(juce::BubbleComponent::outlineColourId,
              juce::Colour(luaState.getField<juce::uint32>("BubbleComponent", "outlineColour")));
}

ValueTreeWidget::~ValueTreeWidget()
{
    state.removeListener(this);
}

void ValueTreeWidget::resendProperties()
{
    for (int i = 0; i < state.getNumProperties(); ++i)
        state.sendPropertyChangeMessage(state.getPropertyName(i));
}

bool ValueTreeWidget::hasInvalidImage() const
{
    return state.hasProperty(IDs::Src) && image.isNull();
}

void ValueTreeWidget::setToggled(bool) {}
void ValueTreeWidget::setRadio(int) {}
void ValueTreeWidget::setToggable(bool) {}

void ValueTreeWidget::updateState(const juce::Identifier& property)
{
    if (property == IDs::Uuid)
        uuidChanged(state[IDs::Uuid]);
    else if (property == IDs::X || property == IDs::Y)
        positionChanged(state[IDs::X], state[IDs::Y]);
    else if (property == IDs::Width || property == IDs::Height)
        sizeChanged(state[IDs::Width], state[IDs::Height]);
    else if (property == IDs::Src)
        imageChanged(state[IDs::Src]);
    else if (property == IDs::Frames)
        framesChanged(state[IDs::Frames]);
    else if (property == IDs::Hidden)
        visibilityChanged(state[IDs::Hidden]);
    else if (property == IDs::Lua)
        luaChanged(state[IDs::Lua]);
    else if (property == IDs::Text)
        textChanged(state[IDs::Text]);
    else if (property == IDs::Inset1 || property == IDs::Inset2)
        insetsChanged(state[IDs::Inset1], state[IDs::Inset2]);
}

void ValueTreeWidget::uuidChanged(const juce::var&) {}
void ValueTreeWidget::positionChanged(const juce::var&, const juce::var&) {}
void ValueTreeWidget::sizeChanged(const juce::var&, const juce::var&) {}
void ValueTreeWidget::imageChanged(const juce::var&) {}
void ValueTreeWidget::framesChanged(const juce::var&) {}
void ValueTreeWidget::visibilityChanged(const juce::var&) {}
void ValueTreeWidget::luaChanged(const juce::var&) {}
void ValueTreeWidget::textChanged(const juce::var&) {}
void ValueTreeWidget::insetsChanged(const juce::var&, const juce::var&) {}

void ValueTreeWidget::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    // Listeners also hear every descendant's changes; a container must not take its children's.
    if (tree == state)
        updateState(property);
}

void ValueTreeWidget::valueTreeChildAdded(juce::ValueTree&, juce::ValueTree&) {}
void ValueTreeWidget::valueTreeChildRemoved(juce::ValueTree&, juce::ValueTree&, int) {}
void ValueTreeWidget::valueTreeChildOrderChanged(juce::ValueTree&, int, int) {}
void ValueTreeWidget::valueTreeParentChanged(juce::ValueTree&) {}
