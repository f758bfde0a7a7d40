#include "ImageStrip.h"

#include <cmath>

ImageStrip::ImageStrip(const juce::Image& stripImage, int frames)
    : image(stripImage), count(juce::jmax(1, frames)), height(stripImage.getHeight() / count)
{
}

juce::Rectangle<int> ImageStrip::frame(int index) const
{
    // index < frames, so index × height never passes the image height.
    return { 0, juce::jlimit(0, count - 1, index) * height, image.getWidth(), height };
}

void ImageStrip::draw(juce::Graphics& g, int index, juce::Rectangle<int> destination) const
{
    if (!image.isValid() || height < 1)
        return;
    const auto source = frame(index);
    g.drawImage(image, destination.getX(), destination.getY(), destination.getWidth(), destination.getHeight(),
                source.getX(), source.getY(), source.getWidth(), source.getHeight());
}

int ImageStrip::frameAt(double position, int frames) noexcept
{
    if (!std::isfinite(position))
        return 0;
    // Clamped in double before the conversion, which is undefined for values beyond int.
    return static_cast<int>(juce::jlimit(0.0, static_cast<double>(juce::jmax(1, frames) - 1), position));
}
