/*
 * Wraps JUCE's software renderer so its six overridden drawing calls first check their coordinates
 * or transform for NaN or infinity, latching a flag, and then draw as usual. Canvas owns an ARGB
 * image, that renderer and a Graphics on it, and scans the image afterwards for painted pixels.
 */
#include "CheckedCanvas.h"

#include <cmath>

namespace testsupport
{
namespace
{
template <typename... F>
bool finite(F... values)
{
    // A fold expression: true only when every argument is finite, so one NaN among x, y, width and
    // height marks the call.
    return (std::isfinite(values) && ...);
}

bool finite(const juce::AffineTransform& t)
{
    return finite(t.mat00, t.mat01, t.mat02, t.mat10, t.mat11, t.mat12);
}

bool finite(const juce::Path& path)
{
    for (juce::Path::Iterator it(path); it.next();)
        if (!finite(it.x1, it.y1, it.x2, it.y2, it.x3, it.y3))
            return false;
    return true;
}
} // namespace

void CheckedRenderer::fillRect(const juce::Rectangle<float>& area)
{
    // The |= keeps the flag set once it has been raised; later finite calls cannot clear it.
    nonFiniteReached |= !finite(area.getX(), area.getY(), area.getWidth(), area.getHeight());
    LowLevelGraphicsSoftwareRenderer::fillRect(area);
}

void CheckedRenderer::fillRectList(const juce::RectangleList<float>& list)
{
    for (const auto& area : list)
        nonFiniteReached |= !finite(area.getX(), area.getY(), area.getWidth(), area.getHeight());
    LowLevelGraphicsSoftwareRenderer::fillRectList(list);
}

void CheckedRenderer::fillPath(const juce::Path& path, const juce::AffineTransform& transform)
{
    nonFiniteReached |= !finite(path) || !finite(transform);
    LowLevelGraphicsSoftwareRenderer::fillPath(path, transform);
}

void CheckedRenderer::drawImage(const juce::Image& image, const juce::AffineTransform& transform)
{
    nonFiniteReached |= !finite(transform);
    LowLevelGraphicsSoftwareRenderer::drawImage(image, transform);
}

void CheckedRenderer::drawGlyph(int glyphNumber, const juce::AffineTransform& transform)
{
    nonFiniteReached |= !finite(transform);
    LowLevelGraphicsSoftwareRenderer::drawGlyph(glyphNumber, transform);
}

void CheckedRenderer::drawLine(const juce::Line<float>& line)
{
    nonFiniteReached |= !finite(line.getStartX(), line.getStartY(), line.getEndX(), line.getEndY());
    LowLevelGraphicsSoftwareRenderer::drawLine(line);
}

// The image starts fully transparent; the renderer draws into it and the Graphics into the
// renderer, which is the order the members are declared in.
Canvas::Canvas(int width, int height)
    : image(juce::Image::ARGB, width, height, true),
      renderer(std::make_unique<CheckedRenderer>(image)),
      context(std::make_unique<juce::Graphics>(*renderer))
{
}

juce::Rectangle<int> Canvas::paintedBounds() const
{
    juce::Rectangle<int> bounds;
    bool any = false;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt(x, y).getAlpha() != 0)
            {
                const juce::Rectangle<int> dot(x, y, 1, 1);
                // The first painted pixel starts the bounds, and with none the default empty
                // rectangle is returned, which isBlank reads as blank; e.g. pixels at (2,3) and
                // (5,1) give x 2, y 1, width 4, height 3.
                bounds = any ? bounds.getUnion(dot) : dot;
                any = true;
            }
    return bounds;
}
} // namespace testsupport
