#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

namespace fuzz
{
// The software renderer, noting whether a coordinate or transform that is not finite reached
// it: the rasteriser may simply draw nothing for one, so pixels alone cannot show it.
class FiniteCheckingRenderer : public juce::LowLevelGraphicsSoftwareRenderer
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

// A transparent ARGB image with a checking graphics context on it.
class Canvas
{
public:
    Canvas(int width, int height);

    juce::Graphics& graphics() { return *context; }
    bool nonFiniteReached() const { return renderer->nonFiniteReached; }
    juce::uint32 pixel(int x, int y) const { return image.getPixelAt(x, y).getARGB(); }

    juce::Image image;

private:
    std::unique_ptr<FiniteCheckingRenderer> renderer;
    std::unique_ptr<juce::Graphics> context;
};
} // namespace fuzz
