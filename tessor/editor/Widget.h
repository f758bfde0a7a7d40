#pragma once

#include "ValueTreeWidget.h"

// A framework component T joined to its node: the node's attributes become the component's
// ID, bounds and visibility, and the widget's strip, frame count, insets and scripts.
// Attribute texts convert by the framework's variant rules ("140.5" is 140 as an integer;
// "1", "true" and "yes" in any case are true); positions, sizes and insets are held to the
// editor's bounds (WidgetGeometry).
template <typename T>
class Widget : public T, public ValueTreeWidget
{
public:
    Widget(AssetsManager* assetsManager, const juce::ValueTree& node, juce::UndoManager* undo, Controller* owner,
           const juce::String& name);
    ~Widget() override;

    bool hasInvalidImage() const override;
    void uuidChanged(const juce::var& uuid) override;
    void positionChanged(const juce::var& x, const juce::var& y) override;
    void sizeChanged(const juce::var& width, const juce::var& height) override;
    void framesChanged(const juce::var& count) override;
    void visibilityChanged(const juce::var& hidden) override;
    void luaChanged(const juce::var& code) override;
    void insetsChanged(const juce::var& firstInset, const juce::var& secondInset) override;
    void imageChanged(const juce::var& src) override;

    // The component's own notification keeps its name beside the attribute handler.
    using T::visibilityChanged;
};

extern template class Widget<juce::Component>;
extern template class Widget<juce::TextButton>;
extern template class Widget<juce::Label>;
extern template class Widget<juce::ImageButton>;
extern template class Widget<juce::Slider>;
