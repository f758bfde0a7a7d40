#pragma once

#include "AssetsManager.h"
#include "CheckedCanvas.h"
#include "Strips.h"
#include "TempFolder.h"

// What the drawing tests paint into and read back, and the images they draw.
namespace painttest
{
// The drawing tests' canvas, shared with the other test folders.
using testsupport::Canvas;

// An assets folder in a temporary directory, backed by the embedded resources:
// "strip.png", stripFrames frames of stripFrameSize pixels square stacked vertically, frame k
// solid testsupport::frameColour(k); "tile.png", tileSize pixels square, blue with a red top-left pixel;
// "broken.png", bytes that are no image.
class GeneratedAssets
{
public:
    static constexpr int stripFrames = 4;
    static constexpr int stripFrameSize = 8;
    static constexpr int tileSize = 10;

    GeneratedAssets();

    juce::uint32 tilePixel(int x, int y) const { return tile.getPixelAt(x % tileSize, y % tileSize).getARGB(); }

    testsupport::TempFolder folder;
    juce::Image tile;
    AssetsManager assets;
};
} // namespace painttest
