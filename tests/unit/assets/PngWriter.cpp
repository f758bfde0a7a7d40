/*
 * Builds PNG files byte by byte for tests. Each chunk is framed with a big-endian length and a
 * CRC-32 over its type and data. `header`, `imageData` and `end` build the IHDR, IDAT and IEND
 * chunks, and `file` puts the PNG signature in front of any list of chunks. That lets a test build
 * a valid file or a damaged one. `randomPng` chains them in the order the format needs: header,
 * palette, any extra chunks, image data, end. `findChunk` walks a finished file to find where a
 * chunk starts so a test can alter it.
 */
#include "PngWriter.h"

#include <array>
#include <cstring>

namespace pngtest
{
namespace
{
// Computes the reflected CRC-32 that PNG uses: start with all ones, feed each byte through the
// lookup table, then invert the result.
std::uint32_t crcOf(const std::uint8_t* bytes, size_t size)
{
    // The 256-entry table is built once, on first call, by a static local initialised from a
    // lambda; each entry is the byte value run through eight shift-and-xor steps.
    static const auto table = [] {
        std::array<std::uint32_t, 256> t {};
        for (std::uint32_t n = 0; n < 256; ++n)
        {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xffffffffu;
    for (size_t i = 0; i < size; ++i)
        c = table[(c ^ bytes[i]) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

// Writes the most significant byte first, as every length, size and CRC field in the format needs.
void appendBigEndian(juce::MemoryBlock& out, std::uint32_t value)
{
    const std::uint8_t bytes[] = { std::uint8_t(value >> 24), std::uint8_t(value >> 16), std::uint8_t(value >> 8),
                                   std::uint8_t(value) };
    out.append(bytes, 4);
}

// Samples of one row in bytes, as the format packs them.
size_t rowBytes(std::uint32_t width, int bitDepth, int channels)
{
    // Rounds the bit count up to whole bytes: width 3 at depth 2 with one channel is 6 bits, and
    // (6 + 7) / 8 gives 1 byte.
    return (size_t(width) * size_t(bitDepth) * size_t(channels) + 7) / 8;
}
} // namespace

// Returns the samples per pixel for each colour type; palette pixels are a single index sample.
int channelsOf(ColourType colour)
{
    switch (colour)
    {
    case grey:
    case palette:
        return 1;
    case greyAlpha:
        return 2;
    case rgb:
        return 3;
    case rgba:
        return 4;
    }
    // Reached only for a value outside the enumerators, which the enum's uint8_t type allows; it
    // is treated as one channel.
    return 1;
}

// The length field counts only the data, while the CRC covers the four type bytes plus the data
// but not the length. So type and data are joined first to take the CRC in one pass.
juce::MemoryBlock chunk(const char* type, const juce::MemoryBlock& data)
{
    juce::MemoryBlock typeAndData(type, 4);
    typeAndData.append(data.getData(), data.getSize());
    juce::MemoryBlock out;
    appendBigEndian(out, (std::uint32_t) data.getSize());
    out.append(typeAndData.getData(), typeAndData.getSize());
    appendBigEndian(out, crcOf(static_cast<const std::uint8_t*>(typeAndData.getData()), typeAndData.getSize()));
    return out;
}

juce::MemoryBlock header(std::uint32_t width, std::uint32_t height, std::uint8_t bitDepth, ColourType colour,
                         bool interlaced)
{
    juce::MemoryBlock data;
    appendBigEndian(data, width);
    appendBigEndian(data, height);
    // After width and height come bit depth, colour type, two zero bytes for the compression and
    // filter methods, and the interlace flag.
    const std::uint8_t rest[] = { bitDepth, colour, 0, 0, std::uint8_t(interlaced ? 1 : 0) };
    data.append(rest, sizeof(rest));
    return chunk("IHDR", data);
}

juce::MemoryBlock imageData(const juce::MemoryBlock& scanlines)
{
    juce::MemoryOutputStream compressed;
    {
        // The inner scope destroys the compressor before the block is read, so all compressed
        // output is flushed into `compressed` first.
        juce::GZIPCompressorOutputStream zlib(compressed, 9); // window bits 0: a zlib stream
        zlib.write(scanlines.getData(), scanlines.getSize());
    }
    return chunk("IDAT", compressed.getMemoryBlock());
}

juce::MemoryBlock end()
{
    return chunk("IEND", {});
}

juce::MemoryBlock file(const std::vector<juce::MemoryBlock>& chunks)
{
    // The eight signature bytes open every PNG; chunks follow with nothing between them.
    juce::MemoryBlock out("\x89PNG\r\n\x1a\n", 8);
    for (const auto& c : chunks)
        out.append(c.getData(), c.getSize());
    return out;
}

juce::MemoryBlock randomScanlines(std::uint32_t width, std::uint32_t height, int bitDepth, int channels,
                                  bool interlaced, juce::int64 seed)
{
    struct Pass
    {
        std::uint32_t x0, y0, dx, dy;
    };
    // With interlacing, the seven Adam7 passes give each pass's start column and row and its
    // steps; without it, one pass covers every pixel.
    const std::vector<Pass> passes = interlaced ? std::vector<Pass> { { 0, 0, 8, 8 }, { 4, 0, 8, 8 }, { 0, 4, 4, 8 },
                                                                      { 2, 0, 4, 4 }, { 0, 2, 2, 4 }, { 1, 0, 2, 2 },
                                                                      { 0, 1, 1, 2 } }
                                                : std::vector<Pass> { { 0, 0, 1, 1 } };
    juce::Random random(seed);
    juce::MemoryBlock out;
    for (const auto& pass : passes)
    {
        // Counts the pass's columns by ceiling division: width 5 with start 4 and step 8 gives (5
        // - 4 + 7) / 8 = 1. A start at or past the edge gives 0.
        const std::uint32_t w = width > pass.x0 ? (width - pass.x0 + pass.dx - 1) / pass.dx : 0;
        const std::uint32_t h = height > pass.y0 ? (height - pass.y0 + pass.dy - 1) / pass.dy : 0;
        // A pass with no columns or no rows writes no scanlines at all, not even filter bytes, as
        // a decoder expects.
        if (w == 0 || h == 0)
            continue;
        std::vector<std::uint8_t> row(1 + rowBytes(w, bitDepth, channels));
        for (std::uint32_t y = 0; y < h; ++y)
        {
            // Filter type 0 leads each row, so the random bytes that follow are the raw samples.
            row[0] = 0;
            for (size_t i = 1; i < row.size(); ++i)
                row[i] = (std::uint8_t) random.nextInt(256);
            out.append(row.data(), row.size());
        }
    }
    return out;
}

juce::MemoryBlock randomPng(std::uint32_t width, std::uint32_t height, std::uint8_t bitDepth, ColourType colour,
                            bool interlaced, juce::int64 seed, const std::vector<juce::MemoryBlock>& beforeData)
{
    std::vector<juce::MemoryBlock> chunks { header(width, height, bitDepth, colour, interlaced) };
    if (colour == palette)
    {
        // Every index a depth can hold has an entry, so random indices are all valid.
        const int entries = 1 << bitDepth;
        // Depth 8 gives 256 entries of three bytes each, 768 bytes; depth 1 gives 2 entries.
        juce::MemoryBlock entriesRgb((size_t) entries * 3);
        // Seeded one past the pixel seed so the palette bytes differ from the scanline bytes.
        juce::Random random(seed + 1);
        for (size_t i = 0; i < entriesRgb.getSize(); ++i)
            entriesRgb[i] = (char) random.nextInt(256);
        chunks.push_back(chunk("PLTE", entriesRgb));
    }
    // Extra chunks go after IHDR and PLTE but before IDAT, which is where chunks such as tRNS must
    // sit.
    chunks.insert(chunks.end(), beforeData.begin(), beforeData.end());
    chunks.push_back(imageData(randomScanlines(width, height, bitDepth, channelsOf(colour), interlaced, seed)));
    chunks.push_back(end());
    return file(chunks);
}

int findChunk(const juce::MemoryBlock& png, const char* type)
{
    const auto* bytes = static_cast<const std::uint8_t*>(png.getData());
    // Skips the 8-byte signature; `at` always points at a chunk's length field.
    size_t at = 8;
    // A chunk needs at least 12 bytes (length, type and CRC), so a truncated tail ends the search.
    while (at + 12 <= png.getSize())
    {
        const std::uint32_t length = (std::uint32_t(bytes[at]) << 24) | (std::uint32_t(bytes[at + 1]) << 16)
                                     | (std::uint32_t(bytes[at + 2]) << 8) | bytes[at + 3];
        if (std::memcmp(bytes + at + 4, type, 4) == 0)
            return (int) at;
        // Steps over length, type, data and CRC to the next chunk's length field.
        at += 12 + size_t(length);
    }
    return -1;
}
} // namespace pngtest
