#pragma once

#include <functional>
#include <juce_graphics/juce_graphics.h>

// Renders the frames of an image strip, stacked vertically, at an integer pixel scale.
// Painters always draw in 72-dpi units; the scale makes the 144-dpi variant.
namespace strips
{
using FramePainter = std::function<void(juce::Graphics&, juce::Rectangle<float> bounds, int frame)>;

juce::Image render(int width, int height, int frames, int scale, const FramePainter& paint);
bool writePng(const juce::Image& image, const juce::File& file);
} // namespace strips
