/*
 * Wraps the software renderer so that each overridden fill, path, image, glyph and line call first
 * records whether any coordinate or transform entry is not finite, then draws as usual. The flag
 * only ever goes from false to true, so one bad call anywhere in a case stays visible afterwards.
 * Canvas builds the image, then a checking renderer on it, then a Graphics on that renderer, in
 * member order.
 */
#include "FuzzCanvas.h"

#include <cmath>

namespace fuzz
{
namespace
{
// Folds std::isfinite over every argument with &&, so it is true only when all of them are finite.
template <typename... F>
bool finite(F... values)
{
    return (std::isfinite(values) && ...);
}

bool finite(const juce::AffineTransform& t)
{
    return finite(t.mat00, t.mat01, t.mat02, t.mat10, t.mat11, t.mat12);
}

bool finite(const juce::Rectangle<float>& area)
{
    return finite(area.getX(), area.getY(), area.getWidth(), area.getHeight());
}

// Walks every element of the path and checks all six point fields the iterator exposes.
bool finite(const juce::Path& path)
{
    for (juce::Path::Iterator it(path); it.next();)
        if (!finite(it.x1, it.y1, it.x2, it.y2, it.x3, it.y3))
            return false;
    return true;
}
} // namespace

void FiniteCheckingRenderer::fillRect(const juce::Rectangle<float>& area)
{
    // Uses |= so a later finite call cannot clear an earlier report. The call is still forwarded,
    // so drawing goes on as it would without the check.
    nonFiniteReached |= !finite(area);
    LowLevelGraphicsSoftwareRenderer::fillRect(area);
}

void FiniteCheckingRenderer::fillRectList(const juce::RectangleList<float>& list)
{
    for (const auto& area : list)
        nonFiniteReached |= !finite(area);
    LowLevelGraphicsSoftwareRenderer::fillRectList(list);
}

void FiniteCheckingRenderer::fillPath(const juce::Path& path, const juce::AffineTransform& transform)
{
    nonFiniteReached |= !finite(path) || !finite(transform);
    LowLevelGraphicsSoftwareRenderer::fillPath(path, transform);
}

void FiniteCheckingRenderer::drawImage(const juce::Image& image, const juce::AffineTransform& transform)
{
    // Only the transform is checked here; the image itself carries no coordinates.
    nonFiniteReached |= !finite(transform);
    LowLevelGraphicsSoftwareRenderer::drawImage(image, transform);
}

void FiniteCheckingRenderer::drawGlyph(int glyphNumber, const juce::AffineTransform& transform)
{
    nonFiniteReached |= !finite(transform);
    LowLevelGraphicsSoftwareRenderer::drawGlyph(glyphNumber, transform);
}

void FiniteCheckingRenderer::drawLine(const juce::Line<float>& line)
{
    nonFiniteReached |= !finite(line.getStartX(), line.getStartY(), line.getEndX(), line.getEndY());
    LowLevelGraphicsSoftwareRenderer::drawLine(line);
}

// The members are built in declaration order, image then renderer then context, so each one's
// target already exists when it is constructed.
Canvas::Canvas(int width, int height)
    : image(juce::Image::ARGB, width, height, true),
      renderer(std::make_unique<FiniteCheckingRenderer>(image)),
      context(std::make_unique<juce::Graphics>(*renderer))
{
}
} // namespace fuzz
