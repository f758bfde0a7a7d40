#pragma once

#include "PopupTrail.h"
#include "Widget.h"

// Knobs, faders, meters, pitch wheels, value displays and up-down buttons: one framework slider
// whose behaviour follows the element kind of its node, looked up at every call.
class SliderBasedWidget : public Widget<juce::Slider>
{
public:
    SliderBasedWidget(AssetsManager* assetsManager, const juce::ValueTree& node, juce::UndoManager* undo,
                      Controller* owner, const juce::String& name);
    ~SliderBasedWidget() override;

    // A zero-snap knob holds its centre value inside the band and spreads the rest of the
    // range over what is left, so both ends stay reachable.
    static constexpr double zeroSnapCentre = 5.0;
    static constexpr double zeroSnapWidth = 1.0;
    static constexpr double zeroSnapLow = 4.5;
    static constexpr double zeroSnapHigh = 5.5;

    void paint(juce::Graphics& g) override;
    void modifierKeysChanged(const juce::ModifierKeys& modifiers) override;
    void stoppedDragging() override;
    double snapValue(double attemptedValue, juce::Slider::DragMode dragMode) override;
    void imageChanged(const juce::var& value) override;
    void insetsChanged(const juce::var& firstInset, const juce::var& secondInset) override;

    // The framework shows the value popup from these.
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseMove(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;

private:
    void applyKindSettings();

    PopupTrail popupTrail { *this };
};
