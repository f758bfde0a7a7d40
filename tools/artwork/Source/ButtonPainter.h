#pragma once

#include <juce_graphics/juce_graphics.h>

// Two-state push buttons: the mono latch (square cap with a status LED) and the round
// settings button with a gear.
namespace buttons
{
void paintLatch(juce::Graphics& g, juce::Rectangle<float> widget, bool engaged);
void paintSettings(juce::Graphics& g, juce::Rectangle<float> widget, bool pressed);
void paintLed(juce::Graphics& g, juce::Point<float> centre, float radius, bool lit);
juce::Path gear(juce::Point<float> centre, float radius);
} // namespace buttons
