#pragma once

#include <cstddef>
#include <cstdint>
#include <juce_graphics/juce_graphics.h>

// Turns PNG bytes into an image as JUCE's own PNG loader makes it (ARGB, premultiplied, when
// the file has alpha or a transparent colour; RGB otherwise), or into a null image when the
// bytes are anything else. JUCE's loader is not used: with the system's libpng its error
// handler returns where libpng expects a jump, and a damaged file then crashes the process.
class PngDecoder
{
public:
    // Far beyond any strip (the tallest shipped one is 17,514 px) and small enough that a
    // header claiming more cannot make us allocate what no editor draws: 64 M pixels are
    // 256 MB decoded, an 8192 x 8192 panel, the largest on-screen editor.
    static constexpr std::uint32_t maxSide = 65536;
    static constexpr std::uint64_t maxPixels = std::uint64_t(64) * 1024 * 1024;

    // True when the bytes begin with the eight-byte PNG signature.
    static bool hasSignature(const void* data, std::size_t size) noexcept;

    // The decoded image; null for bytes libpng rejects, for sizes past the bounds above and
    // for every other format.
    static juce::Image decode(const void* data, std::size_t size);
};
