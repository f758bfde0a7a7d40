#pragma once

#include <juce_graphics/juce_graphics.h>

// An image whose frames are stacked vertically, frame 0 at the top. The frame height is the
// image height divided by the frame count (truncated), so rows left over at the bottom never
// show; a strip shorter than its frame count has frames of height 0 and draws nothing.
class ImageStrip
{
public:
    ImageStrip(const juce::Image& image, int frames);

    int frameHeight() const noexcept { return height; }

    // The source rectangle of frame `index`, which is kept inside 0..frames − 1.
    juce::Rectangle<int> frame(int index) const;

    // Draws frame `index` scaled into `destination`; nothing for a null image or empty frames.
    void draw(juce::Graphics& g, int index, juce::Rectangle<int> destination) const;

    // The frame shown for `position` = (frames − 1) × proportion: its integer part, clamped to
    // 0..frames − 1. A non-finite position (an empty slider range makes it NaN) shows frame 0.
    static int frameAt(double position, int frames) noexcept;

private:
    juce::Image image;
    int count;
    int height;
};
