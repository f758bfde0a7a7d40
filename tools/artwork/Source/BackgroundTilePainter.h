#pragma once

#include <juce_graphics/juce_graphics.h>

// A seamless 512 x 512 tile of perforated dark sheet metal, tiled behind the editor.
namespace backgroundtile
{
constexpr int size = 512;
void paint(juce::Graphics& g);
}
