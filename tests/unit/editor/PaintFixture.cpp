/*
 * Fills a temporary assets folder with a frame strip, a blue tile whose top-left pixel is red, and
 * a file that is no image.
 */
#include "PaintFixture.h"

#include <BinaryData.h>

namespace painttest
{
GeneratedAssets::GeneratedAssets()
    : tile(juce::Image::ARGB, tileSize, tileSize, true), assets(folder.path(), BinaryData::getNamedResource)
{
    assets.cacheFileImages = false;

    testsupport::writeStrip(folder, "strip.png", stripFrameSize, stripFrameSize, stripFrames);

    tile.clear(tile.getBounds(), juce::Colours::blue);
    // The single red pixel marks each tile's origin, so tests can see where every tile landed.
    tile.setPixelAt(0, 0, juce::Colours::red);
    testsupport::writePng(folder, "tile.png", tile);

    folder.write("broken.png", juce::String("this is not an image"));
}
} // namespace painttest
