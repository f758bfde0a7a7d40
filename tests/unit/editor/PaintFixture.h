#pragma once

#include "AssetsManager.h"
#include "TempFolder.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>

// What the drawing tests paint into and read back, and the images they draw.
namespace painttest
{
// The software renderer, noting whether a coordinate or transform that is not finite ever
// reached it (pixels alone cannot show that: the rasteriser may just draw nothing).
class CheckedRenderer : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    using LowLevelGraphicsSoftwareRenderer::LowLevelGraphicsSoftwareRenderer;

    void fillRect(const juce::Rectangle<float>& area) override;
    void fillRectList(const juce::RectangleList<float>& list) override;
    void fillPath(const juce::Path& path, const juce::AffineTransform& transform) override;
    void drawImage(const juce::Image& image, const juce::AffineTransform& transform) override;
    void drawGlyph(int glyphNumber, const juce::AffineTransform& transform) override;
    void drawLine(const juce::Line<float>& line) override;

    bool nonFiniteReached = false;
};

// A transparent ARGB image with a graphics context on it, read back pixel by pixel.
class Canvas
{
public:
    Canvas(int width, int height);

    juce::Graphics& graphics() { return *context; }
    // Ends the graphics context early (a paint call that has returned).
    void endPaint()
    {
        context.reset();
        renderer.reset();
    }
    bool nonFiniteReached() const { return renderer != nullptr && renderer->nonFiniteReached; }

    juce::uint32 pixel(int x, int y) const { return image.getPixelAt(x, y).getARGB(); }
    bool isBlank() const { return paintedBounds().isEmpty(); }
    // The smallest rectangle holding every pixel that is not fully transparent.
    juce::Rectangle<int> paintedBounds() const;

    juce::Image image;

private:
    std::unique_ptr<CheckedRenderer> renderer;
    std::unique_ptr<juce::Graphics> context;
};

// Opaque colour of frame k of the generated strip: the centre pixel of a drawn frame names it.
juce::uint32 frameColour(int frame);

// An assets folder in a temporary directory, backed by the embedded resources:
// "strip.png", stripFrames frames of stripFrameSize pixels square stacked vertically, frame k
// solid frameColour(k); "tile.png", tileSize pixels square, blue with a red top-left pixel;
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
