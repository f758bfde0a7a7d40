#pragma once

#include <cstdint>
#include <vector>
#include <juce_core/juce_core.h>

// PNG files written chunk by chunk, so that a test can write exactly the damage it needs.
namespace pngtest
{
enum ColourType : std::uint8_t
{
    grey = 0,
    rgb = 2,
    palette = 3,
    greyAlpha = 4,
    rgba = 6
};

// Length, type, data and the CRC over type and data.
juce::MemoryBlock chunk(const char* type, const juce::MemoryBlock& data);
juce::MemoryBlock header(std::uint32_t width, std::uint32_t height, std::uint8_t bitDepth, ColourType colour,
                         bool interlaced = false);
// An IDAT chunk holding the scanlines deflated in a zlib stream.
juce::MemoryBlock imageData(const juce::MemoryBlock& scanlines);
juce::MemoryBlock end();
// The signature followed by the chunks.
juce::MemoryBlock file(const std::vector<juce::MemoryBlock>& chunks);

// Scanlines of random samples, each row led by filter byte 0 (none), in Adam7 passes when
// interlaced: what an IDAT of that header must hold.
juce::MemoryBlock randomScanlines(std::uint32_t width, std::uint32_t height, int bitDepth, int channels,
                                  bool interlaced, juce::int64 seed);

// A whole valid file of random pixels (and a random palette for palette images); the extra
// chunks (a tRNS, say) go before the image data.
juce::MemoryBlock randomPng(std::uint32_t width, std::uint32_t height, std::uint8_t bitDepth, ColourType colour,
                            bool interlaced, juce::int64 seed, const std::vector<juce::MemoryBlock>& beforeData = {});

int channelsOf(ColourType colour);
// Offset of the first chunk of that type in a file, or -1.
int findChunk(const juce::MemoryBlock& png, const char* type);
} // namespace pngtest
