#pragma once

#include "DesignLayout.h"

// Composes a design as the editor would show it, from the written PNGs: the panel with one
// frame of every strip drawn into its widget's bounds. Used to check the artwork by eye.
namespace preview
{
// proportion 0..1 picks each strip's frame the way the editor does: (frames - 1) * proportion.
juce::Image compose(const juce::File& assetsFolder, const DesignLayout& layout, int scale, float proportion);
}
