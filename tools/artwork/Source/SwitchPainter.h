#pragma once

#include <juce_graphics/juce_graphics.h>

// A bat-lever toggle switch on a small plate; the lever points up or down.
namespace toggleswitch
{
void paint(juce::Graphics& g, juce::Rectangle<float> widget, bool up);
}
