/*
 * Builds the damaged asset files the fuzz tests load. make first produces a fresh, valid file of
 * the asked format: a random strip encoded as PNG or JPEG by JUCE, a fixed small GIF, or a copy of
 * an embedded font. Unless it is left intact, damage then applies one to three random edits: cuts,
 * bit flips, overwrites, splices or format-specific forged headers. Each edit appends a short tag
 * to File::damage for the case's description, and the forgers write at fixed header offsets and
 * skip files too short for them.
 */
#include "DamagedFiles.h"

#include <BinaryData.h>
#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <array>

namespace fuzz::damaged
{
namespace
{
// Copies the block's bytes, so an empty block gives an empty vector.
Bytes bytesOf(const juce::MemoryBlock& block)
{
    const auto* data = static_cast<const unsigned char*>(block.getData());
    return { data, data + block.getSize() };
}

// Encodes the image in memory with the given format and returns the encoded bytes, the intact
// starting point for PNG and JPEG cases.
Bytes encoded(juce::ImageFileFormat& format, const juce::Image& image)
{
    juce::MemoryOutputStream out;
    format.writeImageToStream(image, out);
    return bytesOf(out.getMemoryBlock());
}

// The size is random, 1 to 24 wide and 1 to 64 tall, with or without alpha. Each pixel gets an
// independent random 32-bit colour.
juce::Image someStrip(CaseRandom& random)
{
    const auto width = static_cast<int>(random.between(1, 24));
    const auto height = static_cast<int>(random.between(1, 64));
    juce::Image image(random.chance(0.5) ? juce::Image::ARGB : juce::Image::RGB, width, height, true);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelAt(x, y, juce::Colour(static_cast<juce::uint32>(random.between(0, 0xffffffffLL))));
    return image;
}

// A 2 x 2 GIF: header, logical screen with a four-colour global table, one image, trailer.
Bytes smallGif()
{
    return { 'G',  'I',  'F',  '8',  '9',  'a',  0x02, 0x00, 0x02, 0x00, 0x91, 0x00, 0x00, 0xff, 0x00,
             0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0x2c, 0x00, 0x00, 0x00, 0x00,
             0x02, 0x00, 0x02, 0x00, 0x00, 0x02, 0x03, 0x44, 0x34, 0x05, 0x00, 0x3b };
}

// Returns a copy of one of three embedded fonts, so later damage only changes the copy.
Bytes someFont(CaseRandom& random)
{
    struct Embedded
    {
        const char* data;
        int size;
    };
    const Embedded fonts[] = { { BinaryData::CoveredByYourGrace_ttf, BinaryData::CoveredByYourGrace_ttfSize },
                               { BinaryData::ProTejp_otf, BinaryData::ProTejp_otfSize },
                               { BinaryData::RobotoLight_ttf, BinaryData::RobotoLight_ttfSize } };
    const auto& font = random.pick(fonts);
    const auto* data = reinterpret_cast<const unsigned char*>(font.data);
    return { data, data + font.size };
}

std::uint32_t crc32(const unsigned char* data, std::size_t size)
{
    // Table-driven CRC-32 with the reflected polynomial 0xedb88320, as PNG chunks use, with the
    // table built once on first call. The check string 123456789 gives 0xcbf43926.
    static const auto table = [] {
        std::array<std::uint32_t, 256> t {};
        for (std::uint32_t n = 0; n < 256; ++n)
        {
            auto c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xffffffffu;
    for (std::size_t i = 0; i < size; ++i)
        c = table[(c ^ data[i]) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

void putBigEndian(Bytes& bytes, std::size_t at, std::uint32_t value)
{
    // Writes the value's four bytes most significant first and stops at the end of the vector, so
    // a write near a cut end is partial. For example, 0x01020304 written two bytes before the end
    // stores only 01 02.
    for (int i = 0; i < 4 && at + static_cast<std::size_t>(i) < bytes.size(); ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(value >> (24 - 8 * i));
}

// IHDR comes first: 8 signature bytes, then length, type, 13 data bytes and the CRC. The CRC
// is made right again, so that only what the header claims is wrong.
void forgePngHeader(CaseRandom& random, Bytes& bytes, std::string& damage)
{
    // A file cut shorter than the end of the IHDR chunk's CRC (33 bytes) is left alone.
    if (bytes.size() < 33)
        return;
    static const std::uint32_t sides[] = { 0u, 1u, 2u, 1000000u, 0x7fffffffu, 0x80000000u, 0xffffffffu, 65536u };
    switch (random.below(3))
    {
        case 0:
            // Width goes at 16 and height at 20. About half the time the height is 1, so that only
            // the width is extreme.
            putBigEndian(bytes, 16, random.pick(sides));
            putBigEndian(bytes, 20, random.chance(0.5) ? 1u : random.pick(sides));
            damage += " ihdr-size";
            break;
        case 1:
            // Bit depth at 24 and colour type at 25, each drawn from valid and invalid values
            // alike.
            bytes[24] = static_cast<unsigned char>(random.pick(std::array<int, 7> { 0, 1, 2, 4, 8, 16, 255 }));
            bytes[25] = static_cast<unsigned char>(random.pick(std::array<int, 7> { 0, 2, 3, 4, 6, 7, 255 }));
            damage += " ihdr-depth-and-type";
            break;
        default:
            // One of the compression, filter and interlace method bytes at offsets 26 to 28.
            bytes[26 + random.below(3)] = static_cast<unsigned char>(random.between(0, 255));
            damage += " ihdr-methods";
            break;
    }
    // The 17 bytes from offset 12 cover the chunk type and its 13 data bytes, and the result lands
    // at offsets 29 to 32.
    putBigEndian(bytes, 29, crc32(bytes.data() + 12, 17));
}

void forgeGifHeader(CaseRandom& random, Bytes& bytes, std::string& damage)
{
    // Needs 37 bytes so that offset 36 exists; a shorter, cut file is left alone.
    if (bytes.size() < 37)
        return;
    static const std::size_t fields[] = { 6, 8, 10, 30, 32, 34, 36 };
    const auto at = random.pick(fields);
    bytes[at] = static_cast<unsigned char>(random.pick(std::array<int, 6> { 0, 1, 0x7f, 0x80, 0xff, 12 }));
    // Below the last offset, the following byte may also become 0xff, so a two-byte field can get
    // a large value as well as a small one.
    if (at < 36 && random.chance(0.5))
        bytes[at + 1] = 0xff;
    damage += " gif-field@" + std::to_string(at);
}

// The table directory of a font: version, table count, then 16 bytes per table.
void forgeFontHeader(CaseRandom& random, Bytes& bytes, std::string& damage)
{
    // Three cases in ten replace the font with a 26-byte stub. resize pads a shorter file with
    // zeros, and the fill starts at byte 4, so the first four bytes are kept.
    if (random.chance(0.3))
    {
        // A short file that starts like a TrueType font and is nothing else.
        bytes.resize(26);
        std::fill(bytes.begin() + 4, bytes.end(), static_cast<unsigned char>(random.chance(0.5) ? 0 : 0xff));
        damage += " font-26-bytes";
        return;
    }
    // Counts the directory entries the file can hold, at most 32: a 100-byte file gives (100 - 12)
    // / 16 = 5.
    const auto tables = std::min<std::size_t>((bytes.size() - 12) / 16, 32);
    if (tables == 0)
        return;
    // Entry i starts at 12 + 16 * i, and one of its four 4-byte words is overwritten.
    const auto entry = 12 + 16 * random.below(tables);
    const auto field = entry + 4 * random.below(4);
    static const std::uint32_t values[] = { 0u, 1u, 0x7fffffffu, 0xffffffffu, 0x10000u };
    putBigEndian(bytes, field, random.pick(values));
    damage += " font-table@" + std::to_string(field);
}

void damage(CaseRandom& random, File& file)
{
    auto& bytes = file.bytes;
    // One to three edits, stopping once a cut has emptied the file, since every edit below indexes
    // into it.
    for (auto steps = 1 + random.below(3); steps > 0 && !bytes.empty(); --steps)
    {
        switch (random.below(6))
        {
            case 0:
            {
                // Half, within the headers, or anywhere.
                const auto roll = random.below(3);
                // Cuts to half, to a length below 2048 (below the size for smaller files), or
                // anywhere below the size. For example, a 3000-byte file cut on roll 1 keeps under
                // 2048 bytes.
                const auto cut = roll == 0 ? bytes.size() / 2
                                           : random.below(roll == 1 ? std::min<std::size_t>(bytes.size(), 2048) : bytes.size());
                bytes.resize(cut);
                file.damage += " cut@" + std::to_string(cut);
                break;
            }
            case 1:
            {
                // Headers matter most: flip there more often than in the bulk.
                const auto span = random.chance(0.6) ? std::min<std::size_t>(bytes.size(), 128) : bytes.size();
                // One to eight single-bit flips, each at a random byte within the span.
                for (auto flips = 1 + random.below(8); flips > 0; --flips)
                    bytes[random.below(span)] ^= static_cast<unsigned char>(1u << random.below(8));
                file.damage += " flips";
                break;
            }
            case 2:
            {
                const auto at = random.below(bytes.size());
                // A run of 1 to 64 bytes, clamped at the end: for a 500-byte file, writing from
                // 480 with 64 drawn touches only 20 bytes.
                const auto length = std::min(bytes.size() - at, 1 + random.below(64));
                for (std::size_t i = 0; i < length; ++i)
                    bytes[at + i] = static_cast<unsigned char>(random.chance(0.5) ? random.between(0, 255) : 0xff);
                file.damage += " overwrite@" + std::to_string(at) + "+" + std::to_string(length);
                break;
            }
            case 3:
            {
                const auto from = random.below(bytes.size());
                // Copies a slice of up to 199 bytes from a random start (possibly empty, and
                // shorter near the end) and inserts it at a random place, so this edit never
                // shrinks the file.
                const Bytes slice(bytes.begin() + static_cast<long>(from),
                                  bytes.begin() + static_cast<long>(std::min(bytes.size(), from + random.below(200))));
                bytes.insert(bytes.begin() + static_cast<long>(random.below(bytes.size())), slice.begin(), slice.end());
                file.damage += " splice";
                break;
            }
            default:
                // The remaining two rolls forge a format-specific header, so this is twice as
                // likely as each edit above. A JPEG keeps only its first 20 to 219 bytes.
                switch (file.format)
                {
                    case Format::png: forgePngHeader(random, bytes, file.damage); break;
                    case Format::gif: forgeGifHeader(random, bytes, file.damage); break;
                    case Format::font: forgeFontHeader(random, bytes, file.damage); break;
                    case Format::jpeg:
                        bytes.resize(std::min<std::size_t>(bytes.size(), 20 + random.below(200)));
                        file.damage += " jpeg-header-only";
                        break;
                }
                break;
        }
    }
}
} // namespace

const char* nameOf(Format format)
{
    switch (format)
    {
        case Format::png: return "png";
        case Format::gif: return "gif";
        case Format::jpeg: return "jpeg";
        case Format::font: return "font";
    }
    // Reached only for a value outside the four enumerators.
    return "?";
}

bool hasPngSignature(const Bytes& bytes)
{
    // The eight-byte PNG signature; anything shorter than eight bytes never matches.
    static const unsigned char signature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    return bytes.size() >= sizeof(signature) && std::equal(std::begin(signature), std::end(signature), bytes.begin());
}

File make(CaseRandom& random, Format format)
{
    File file { format, {}, "" };
    switch (format)
    {
        case Format::png:
        {
            juce::PNGImageFormat png;
            file.bytes = encoded(png, someStrip(random));
            break;
        }
        case Format::gif: file.bytes = smallGif(); break;
        case Format::jpeg:
        {
            juce::JPEGImageFormat jpeg;
            file.bytes = encoded(jpeg, someStrip(random));
            break;
        }
        case Format::font: file.bytes = someFont(random); break;
    }
    // One file in ten is left intact and tagged so, which the image test uses to expect a valid
    // image from an intact PNG.
    if (random.chance(0.1))
        file.damage = "intact";
    else
        damage(random, file);
    return file;
}
} // namespace fuzz::damaged
