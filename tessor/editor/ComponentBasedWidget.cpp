/*
 * Paints and handles clicks for widgets that sit on a plain component. The node's type picks what
 * is painted: a device name with its text, a socket drawn from an image strip, or the shared
 * widget drawing. A mouse release on the component runs the node's click script.
 */
#include "ComponentBasedWidget.h"

#include "IDs.h"
#include "ImageStrip.h"

namespace
{
bool isSocket(const juce::Identifier& type)
{
    return type == IDs::AudioInputSocket || type == IDs::AudioOutputSocket || type == IDs::CVInputSocket
           || type == IDs::CVOutputSocket;
}

// The socket image is treated as a strip of this many frames.
constexpr int socketFrames = 3;
} // namespace

ComponentBasedWidget::ComponentBasedWidget(AssetsManager* assetsManager, const juce::ValueTree& node,
                                           juce::UndoManager* undo, Controller* owner,
                                           const juce::String& name)
    : Widget<juce::Component>(assetsManager, node, undo, owner, name)
{
    // ContainerBasedWidget calls this again after building its children.
    resendProperties();
}

void ComponentBasedWidget::mouseUp(const juce::MouseEvent&)
{
    runOnClick();
}

void ComponentBasedWidget::paint(juce::Graphics& g)
{
    const auto type = state.getType();
    if (type == IDs::DeviceName)
        paintDeviceName(g);
    else if (isSocket(type))
        ImageStrip(image, socketFrames).draw(g, 0, getLocalBounds());
    else
        drawComponentBasedWidget(g, getWidth(), getHeight());
}

void ComponentBasedWidget::paintDeviceName(juce::Graphics& g)
{
    drawComponentBasedWidget(g, getWidth(), getHeight());

    // The editor's typeface script maps this style to the handwriting font; the colour is
    // whatever the context has.
    g.setFont(juce::Font(juce::String(), "Handwritten", 50.0f));
    auto area = getLocalBounds().toFloat();
    if (state[IDs::Orientation].toString() == "vertical")
    {
        // A quarter turn anticlockwise about the centre: the text reads from bottom to top.
        const auto turn = juce::AffineTransform::rotation(-juce::MathConstants<float>::halfPi, area.getCentreX(),
                                                          area.getCentreY());
        g.addTransform(turn);
        // The area is turned as well, so its width and height swap around the same centre. For
        // example, a 100×400 area becomes 400×100, and the turn then maps that back onto the
        // original footprint, so the text runs along the long side.
        area = area.transformedBy(turn);
    }
    // The last argument lets JUCE shorten the text with an ellipsis when it does not fit the area.
    g.drawText(state[IDs::Text].toString(), area, juce::Justification::centred, true);
}
