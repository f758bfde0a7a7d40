#pragma once

#include <juce_graphics/juce_graphics.h>

// A black skirted knob with a metal cap and an orange pointer, and the tick scale that the
// panel prints around it. Both share one geometry so the scale lines up with the pointer.
namespace knob
{
// Pointer sweep: 270 degrees, clockwise from 7:30 to 4:30, angle 0 pointing up.
float angleFor(float proportion);
float radiusIn(juce::Rectangle<float> widget);
juce::Point<float> pointAt(juce::Point<float> centre, float radius, float angle);

void paint(juce::Graphics& g, juce::Rectangle<float> widget, float proportion);

struct ScaleMark
{
    float proportion;
    juce::String text; // empty for a minor tick
};
void paintScale(juce::Graphics& g, juce::Rectangle<float> widget, const juce::Array<ScaleMark>& marks,
                const juce::Font& font, float labelDistance);
} // namespace knob
