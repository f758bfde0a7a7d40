#pragma once

#include "TempFolder.h"

#include <juce_graphics/juce_graphics.h>

namespace testsupport
{
// Frame k of every generated strip is one opaque colour whose red channel is k, so a pixel
// names the frame it came from; neighbouring frames differ fully in green, so a pixel blended
// from two frames names neither.
juce::Colour frameColour(int k);

// A strip of `frames` frames stacked vertically, each `width` by `frameHeight`, frame k solid
// frameColour(k), then `spareRows` rows in the colour frame `frames` would have.
juce::Image makeStrip(int width, int frameHeight, int frames, int spareRows = 0);

// The image as a PNG file in the folder.
void writePng(const TempFolder& folder, const juce::String& fileName, const juce::Image& image);

// makeStrip's strip as a PNG file in the folder.
void writeStrip(const TempFolder& folder, const juce::String& fileName, int width, int frameHeight, int frames,
                int spareRows = 0);
} // namespace testsupport
