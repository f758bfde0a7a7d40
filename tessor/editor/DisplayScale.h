#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The display density the scripts read and the zoom factor they may set.
namespace DisplayScale
{
// Dots per inch of the main display, else of the first display, else 96; truncated toward
// zero. JUCE's fallback display, used when none is flagged main, carries no density of its own.
int dotsPerInch(const juce::Array<juce::Displays::Display>& displays);

// The density divided by 72 in whole steps: 1 for 72 to 143 dpi, 2 for 144 to 215, 0 below 72.
double scalingFor(int dotsPerInch);

// Finite and between the least and the top zoom; other factors are ignored, not clamped.
bool isUsableZoom(float factor);
} // namespace DisplayScale
