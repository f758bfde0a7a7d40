#pragma once

#include "ArtFonts.h"

// The 1024 x 1024 product icon: the prescaler knob over a lit LED bar.
namespace icon
{
constexpr int size = 1024;
void paint(juce::Graphics& g, const ArtFonts& fonts);
}
