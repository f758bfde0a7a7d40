/*
 * Builds test frame strips whose frames are each one solid colour that identifies them, and writes
 * them into a TempFolder as PNGs.
 */
#include "Strips.h"

namespace testsupport
{
juce::Colour frameColour(int k)
{
    // Red is k cut to a byte, green alternates 0xff and 0 by parity, blue is always 0x80; e.g.
    // frame 3 is 0x03, 0x00, 0x80.
    return juce::Colour(static_cast<juce::uint8>(k), static_cast<juce::uint8>(k % 2 == 0 ? 0xff : 0x00),
                        static_cast<juce::uint8>(0x80));
}

juce::Image makeStrip(int width, int frameHeight, int frames, int spareRows)
{
    juce::Image strip(juce::Image::ARGB, width, frameHeight * frames + spareRows, false);
    // The whole image is filled with frameColour(frames) first, so the spare rows below the last
    // frame keep that colour.
    strip.clear(strip.getBounds(), frameColour(frames));
    for (int k = 0; k < frames; ++k)
        strip.clear({ 0, k * frameHeight, width, frameHeight }, frameColour(k));
    return strip;
}

void writePng(const TempFolder& folder, const juce::String& fileName, const juce::Image& image)
{
    juce::MemoryOutputStream png;
    juce::PNGImageFormat().writeImageToStream(image, png);
    folder.write(fileName, png.getMemoryBlock());
}

void writeStrip(const TempFolder& folder, const juce::String& fileName, int width, int frameHeight, int frames,
                int spareRows)
{
    writePng(folder, fileName, makeStrip(width, frameHeight, frames, spareRows));
}
} // namespace testsupport
