#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

namespace testsupport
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

// A transparent ARGB image with a checking graphics context on it, read back pixel by pixel.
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
} // namespace testsupport
