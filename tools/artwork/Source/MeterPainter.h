#pragma once

#include <juce_graphics/juce_graphics.h>

// A recessed LED bar: segments light from left to right, green through amber to red.
namespace meter
{
constexpr int segments = 9;

// legend: a channel letter printed at the left end of the window; empty for none.
void paint(juce::Graphics& g, juce::Rectangle<float> widget, int litSegments, const juce::String& legend,
           const juce::Font& legendFont);
juce::Colour segmentColour(int segment);
} // namespace meter
