/*
 * Connects each attribute handler of ValueTreeWidget to the framework component T or to the
 * widget's own fields for frames, insets and image. Coordinates, sizes and insets pass through
 * WidgetGeometry, so malformed or extreme attribute values are clamped before they reach the
 * component. The template is compiled here only for the five component types that the header
 * declares extern, so any other T fails to link.
 */
#include "Widget.h"

#include "IDs.h"
#include "WidgetGeometry.h"

template <typename T>
Widget<T>::Widget(AssetsManager* assetsManager, const juce::ValueTree& node, juce::UndoManager* undo,
                  Controller* owner, const juce::String& name)
    : T(name), ValueTreeWidget(assetsManager, node, undo, owner)
{
    // The cast compiles only because the widget is itself a LookAndFeel_V4, so the component draws
    // through this object.
    T::setLookAndFeel(static_cast<juce::LookAndFeel_V4*>(this));
    // Starts the script state with an empty onClick before any document script runs.
    runLuaCode("function onClick() end");
}

template <typename T>
Widget<T>::~Widget()
{
    // The look-and-feel is part of this object and goes before the component does.
    T::setLookAndFeel(nullptr);
}

template <typename T>
bool Widget<T>::hasInvalidImage() const
{
    // Container nodes are never reported as having an invalid image; every other type defers to
    // the base check.
    return !state.hasType(IDs::Container) && ValueTreeWidget::hasInvalidImage();
}

template <typename T>
void Widget<T>::uuidChanged(const juce::var& uuid)
{
    T::setComponentID(uuid.toString());
}

template <typename T>
void Widget<T>::positionChanged(const juce::var& x, const juce::var& y)
{
    T::setTopLeftPosition(WidgetGeometry::position(x), WidgetGeometry::position(y));
}

template <typename T>
void Widget<T>::sizeChanged(const juce::var& width, const juce::var& height)
{
    T::setSize(WidgetGeometry::extent(width), WidgetGeometry::extent(height));
}

template <typename T>
void Widget<T>::framesChanged(const juce::var& count)
{
    // A count of 0, a negative count, or a void count (which reads as 0) gives 1, so frames is at
    // least 1; for example "-3" reads as -3 and becomes 1.
    frames = juce::jmax(1, static_cast<int>(count));
}

template <typename T>
void Widget<T>::visibilityChanged(const juce::var& hidden)
{
    // The attribute says hidden, so it is inverted; a void value reads false, which leaves the
    // component shown.
    T::setVisible(!static_cast<bool>(hidden));
}

template <typename T>
void Widget<T>::luaChanged(const juce::var& code)
{
    runLuaCode(code.toString());
}

template <typename T>
void Widget<T>::insetsChanged(const juce::var& firstInset, const juce::var& secondInset)
{
    inset1 = WidgetGeometry::extent(firstInset);
    inset2 = WidgetGeometry::extent(secondInset);
}

template <typename T>
void Widget<T>::imageChanged(const juce::var& src)
{
    // Without an assets manager the image is left empty.
    image = assets != nullptr ? assets->getDensityVariantImage(src.toString()) : juce::Image();
}

template class Widget<juce::Component>;
template class Widget<juce::TextButton>;
template class Widget<juce::Label>;
template class Widget<juce::ImageButton>;
template class Widget<juce::Slider>;
