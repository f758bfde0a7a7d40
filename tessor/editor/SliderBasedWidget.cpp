#include "SliderBasedWidget.h"

#include "IDs.h"

#include <cmath>

SliderBasedWidget::SliderBasedWidget(AssetsManager* assetsManager, const juce::ValueTree& node,
                                     juce::UndoManager* undo, Controller* owner,
                                     const juce::String& name)
    : Widget(assetsManager, node, undo, owner, name)
{
    applyKindSettings();
    resendProperties();
}

SliderBasedWidget::~SliderBasedWidget()
{
    // The popup took this widget as its look-and-feel when it was first shown, and it lives on
    // in the framework slider after this part is gone.
    if (auto* popup = getCurrentPopupDisplay())
        popup->setLookAndFeel(nullptr);
}

void SliderBasedWidget::applyKindSettings()
{
    const bool isMeter = state.hasType(IDs::SequenceMeter);

    if (state.hasType(IDs::AnalogKnob) || state.hasType(IDs::ZeroSnapKnob) || state.hasType(IDs::PitchWheel)
        || state.hasType(IDs::ValueDisplay))
        setSliderStyle(RotaryVerticalDrag);
    else if (state.hasType(IDs::SequenceFader))
        setSliderStyle(LinearVertical);
    else if (state.hasType(IDs::UpDownButton))
        setSliderStyle(IncDecButtons);
    else if (isMeter)
        setEnabled(false);

    if (state.hasType(IDs::PitchWheel))
    {
        setRange(0.0, 1.0, 0.0);
        setValue(0.5, juce::sendNotificationAsync);
        // Kept as the value the wheel springs back to; a double-click does not use it.
        setDoubleClickReturnValue(false, 0.5);
    }

    setTextBoxStyle(NoTextBox, true, 64, 32);

    // No parent yet, so the popup goes on the desktop.
    if (! isMeter)
        setPopupDisplayEnabled(true, true, getParentComponent(), 2000);
}

void SliderBasedWidget::paint(juce::Graphics& g)
{
    if (state.hasType(IDs::ValueDisplay))
        g.drawText(getTextFromValue(getValue()), getLocalBounds().toFloat(), juce::Justification::centred, true);
    else
        juce::Slider::paint(g);
}

void SliderBasedWidget::modifierKeysChanged(const juce::ModifierKeys& modifiers)
{
    juce::Slider::modifierKeysChanged(modifiers);

    // The framework slider keeps them to itself; a plain component passes them up.
    if (auto* parent = getParentComponent())
        parent->modifierKeysChanged(modifiers);
}

void SliderBasedWidget::stoppedDragging()
{
    if (state.hasType(IDs::PitchWheel))
        setValue(getDoubleClickReturnValue(), juce::sendNotificationAsync);
}

double SliderBasedWidget::snapValue(double attemptedValue, juce::Slider::DragMode dragMode)
{
    // An absolute drag on a track of no length divides by zero, and the framework's clamp lets
    // NaN through. A slider holding NaN never settles: NaN differs from itself, so every change
    // message posts another.
    if (! std::isfinite(attemptedValue))
        return getValue();

    if (! state.hasType(IDs::ZeroSnapKnob) || dragMode == notDragging)
        return attemptedValue;

    // The band suits ranges reaching past it; below that (a 0..1 host parameter) the rescaling
    // would divide by zero or leave the range, so such a knob does not snap.
    const double maximum = getMaximum();
    if (! (maximum >= zeroSnapHigh))
        return attemptedValue;

    if (attemptedValue < zeroSnapLow)
        return attemptedValue * maximum / (maximum - zeroSnapWidth);
    if (attemptedValue <= zeroSnapHigh)
        return zeroSnapCentre;
    return (attemptedValue - zeroSnapWidth) * maximum / (maximum - zeroSnapWidth);
}

void SliderBasedWidget::mouseEnter(const juce::MouseEvent& event)
{
    juce::Slider::mouseEnter(event);
    popupTrail.follow(getCurrentPopupDisplay());
}

void SliderBasedWidget::mouseMove(const juce::MouseEvent& event)
{
    juce::Slider::mouseMove(event);
    popupTrail.follow(getCurrentPopupDisplay());
}

void SliderBasedWidget::mouseDown(const juce::MouseEvent& event)
{
    juce::Slider::mouseDown(event);
    popupTrail.follow(getCurrentPopupDisplay());
}

void SliderBasedWidget::mouseDrag(const juce::MouseEvent& event)
{
    juce::Slider::mouseDrag(event);
    popupTrail.follow(getCurrentPopupDisplay());
}

void SliderBasedWidget::imageChanged(const juce::var& value)
{
    Widget::imageChanged(value);

    // The increment and decrement buttons are cut from the image when the slider rebuilds them.
    if (state.hasType(IDs::UpDownButton))
        sendLookAndFeelChange();
}

void SliderBasedWidget::insetsChanged(const juce::var& firstInset, const juce::var& secondInset)
{
    Widget::insetsChanged(firstInset, secondInset);

    // The framework lays the track out only when the size changes; insets arriving after the
    // size would otherwise leave the layout to the order of the attributes.
    resized();
}
