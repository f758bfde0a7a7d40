#pragma once

#include "PaintFixture.h"
#include "WidgetTestSupport.h"

#include <memory>

namespace drawingtest
{
// The component and its children painted into a transparent image of the component's size.
inline std::unique_ptr<painttest::Canvas> paintAlone(juce::Component& component)
{
    auto canvas = std::make_unique<painttest::Canvas>(juce::jmax(1, component.getWidth()),
                                                      juce::jmax(1, component.getHeight()));
    component.paintEntireComponent(canvas->graphics(), true);
    return canvas;
}

// The strip frame whose colour the pixel has, or -1 for any other colour (transparent included).
inline int frameOf(juce::Colour colour)
{
    const int k = colour.getRed();
    return colour == testsupport::frameColour(k) ? k : -1;
}

inline int frameAt(const painttest::Canvas& canvas, int x, int y)
{
    return frameOf(juce::Colour(canvas.pixel(x, y)));
}

// The frame at the centre of an image, or -1 for a null image.
inline int frameAtCentre(const juce::Image& image)
{
    return image.isValid() ? frameOf(image.getPixelAt(image.getWidth() / 2, image.getHeight() / 2)) : -1;
}

inline int frameAtCentre(const painttest::Canvas& canvas)
{
    return frameAtCentre(canvas.image);
}
} // namespace drawingtest
