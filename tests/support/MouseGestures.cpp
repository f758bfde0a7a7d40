/*
 * Builds mouse events on the main mouse source and passes them straight to a component's own mouse
 * handlers to click or drag it, and redirects slider value popups into a given component.
 */
#include "MouseGestures.h"

namespace testsupport::mouse
{
juce::MouseEvent event(juce::Component& component, juce::Point<float> at, juce::Point<float> downAt, bool dragged,
                       juce::ModifierKeys buttons, int clicks)
{
    // One timestamp is both the event time and the mouse-down time, so the gesture takes no time.
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             at,
             buttons,
             juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY,
             &component,
             &component,
             now,
             downAt,
             now,
             clicks,
             dragged };
}

void click(juce::Component& component, juce::Point<float> at)
{
    component.mouseDown(event(component, at, at, false));
    component.mouseUp(event(component, at, at, false));
}

void keepPopupsIn(juce::Component& root, juce::Component& parent)
{
    // Only enabled sliders are changed: popups show on drag and hover inside parent, with a 2000
    // ms hover timeout.
    if (auto* slider = dynamic_cast<juce::Slider*>(&root); slider != nullptr && slider->isEnabled())
        slider->setPopupDisplayEnabled(true, true, &parent, 2000);
    for (auto* child : root.getChildren())
        keepPopupsIn(*child, parent);
}

void drag(juce::Component& component, juce::Point<float> from, const std::vector<juce::Point<float>>& path)
{
    component.mouseDown(event(component, from, from, false));
    auto last = from;
    // Every drag event keeps `from` as the down position, so handlers can measure offsets from it.
    for (const auto& point : path)
    {
        component.mouseDrag(event(component, point, from, true));
        last = point;
    }
    // The up event counts as dragged only when at least one drag step was sent.
    component.mouseUp(event(component, last, from, !path.empty()));
}
} // namespace testsupport::mouse
