/*
 * Decodes in-memory PNG bytes with libpng into a JUCE image. decode checks the signature and
 * creates the read and info structs inside a Decoding, whose destructor frees them and the row
 * buffers on every return. readProtected sets the jump target and runs readImage. Any libpng error
 * there, including a truncation found by readFromSource or a size past the bounds, jumps back and
 * makes it return false. toImage then converts the 8-bit RGBA rows into an ARGB or RGB image.
 * Warnings are ignored.
 */
#include "PngDecoder.h"

#include <png.h>
#include <cstring>

namespace
{
struct Source
{
    const png_byte* bytes;
    std::size_t size;
    // Bytes consumed so far; readFromSource never lets this pass size.
    std::size_t position;
};

// libpng's state and the rows it decodes into. It lives in the caller of the function that
// sets the jump target, so a jump leaves none of it indeterminate and nothing is skipped.
struct Decoding
{
    explicit Decoding(Source bytes) : source(bytes) {}
    ~Decoding() { png_destroy_read_struct(&png, &info, nullptr); }
    Decoding(const Decoding&) = delete;
    Decoding& operator=(const Decoding&) = delete;

    Source source;
    png_structp png = nullptr;
    png_infop info = nullptr;
    juce::HeapBlock<png_byte> pixels;
    juce::HeapBlock<png_bytep> rows;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    bool hasAlpha = false;
};

void readFromSource(png_structp png, png_bytep out, png_size_t count)
{
    auto& source = *static_cast<Source*>(png_get_io_ptr(png));
    // Since position never exceeds size, the subtraction cannot wrap. png_error does not return:
    // it reaches jumpBack.
    if (count > source.size - source.position)
        png_error(png, "truncated");
    std::memcpy(out, source.bytes + source.position, count);
    source.position += count;
}

// libpng requires its error handler not to return; the jump with 1 makes the setjmp in
// readProtected return nonzero.
[[noreturn]] void jumpBack(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

// Warnings are dropped and decoding goes on.
void ignoreWarning(png_structp, png_const_charp) {}

// Every libpng call that can fail. A failure jumps from inside libpng straight back to
// readProtected, so this frame must own nothing.
void readImage(Decoding& d)
{
    png_set_read_fn(d.png, &d.source, readFromSource);
    // png_read_info then rejects a header whose width or height is over 65536 before any pixels
    // are allocated.
    png_set_user_limits(d.png, PngDecoder::maxSide, PngDecoder::maxSide);
    png_read_info(d.png, d.info);

    int bitDepth = 0;
    int colourType = 0;
    png_get_IHDR(d.png, d.info, &d.width, &d.height, &bitDepth, &colourType, nullptr, nullptr, nullptr);
    // A 65536 x 65536 header passes the side limit, but its 4 G pixels exceed 64 M, so it fails
    // here. The product is taken in 64 bits so it cannot wrap.
    if (std::uint64_t(d.width) * d.height > PngDecoder::maxPixels)
        png_error(d.png, "too many pixels");

    // The transformations JUCE's loader asks for, in its order: every row becomes 8-bit RGBA.
    if (bitDepth == 16)
        png_set_strip_16(d.png);
    if (colourType == PNG_COLOR_TYPE_PALETTE || bitDepth < 8)
        png_set_expand(d.png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(d.png);
    int transparentEntries = 0;
    png_get_tRNS(d.png, d.info, nullptr, &transparentEntries, nullptr);
    // A palette image with tRNS entries counts as having alpha, and becomes ARGB.
    d.hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || transparentEntries != 0;
    if (png_get_valid(d.png, d.info, PNG_INFO_tRNS) != 0)
        png_set_expand(d.png);
    // Images without alpha get an opaque 0xff byte after RGB, so every row has 4 bytes per pixel,
    // matching the stride below.
    png_set_add_alpha(d.png, 0xff, PNG_FILLER_AFTER);

    // At most 64 M pixels times 4 bytes, or 256 MB.
    const std::size_t stride = std::size_t(d.width) * 4;
    d.pixels.malloc(stride * d.height);
    d.rows.malloc(d.height);
    // The buffers belong to d, so the destructor frees them even after this error jumps away.
    if (d.pixels == nullptr || d.rows == nullptr)
        png_error(d.png, "out of memory");
    for (png_uint_32 y = 0; y < d.height; ++y)
        d.rows[y] = d.pixels + stride * y;

    png_read_image(d.png, d.rows);
    png_read_end(d.png, d.info);
}

bool readProtected(Decoding& d)
{
    // Returns false when a libpng error jumps back here; d lives in decode's frame and stays
    // valid.
    if (setjmp(png_jmpbuf(d.png)) != 0)
        return false;
    readImage(d);
    return true;
}

juce::Image toImage(const Decoding& d)
{
    // The last argument clears the image only when it has alpha.
    juce::Image image(d.hasAlpha ? juce::Image::ARGB : juce::Image::RGB, (int) d.width, (int) d.height, d.hasAlpha);
    image.getProperties()->set("originalImageHadAlpha", image.hasAlphaChannel());
    const bool alpha = image.hasAlphaChannel();
    const juce::Image::BitmapData out(image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < out.height; ++y)
    {
        const png_byte* src = d.rows[y];
        auto* dest = out.getLinePointer(y);
        for (int x = 0; x < out.width; ++x, src += 4, dest += out.pixelStride)
        {
            if (alpha)
            {
                auto* pixel = reinterpret_cast<juce::PixelARGB*>(dest);
                // The source bytes are R, G, B, A, so src[3] is alpha. premultiply scales the
                // colour by alpha, as ARGB images hold it.
                pixel->setARGB(src[3], src[0], src[1], src[2]);
                pixel->premultiply();
            }
            else
            {
                // RGB images skip the opaque filler byte; src still advances by 4.
                reinterpret_cast<juce::PixelRGB*>(dest)->setARGB(0, src[0], src[1], src[2]);
            }
        }
    }
    return image;
}
} // namespace

bool PngDecoder::hasSignature(const void* data, std::size_t size) noexcept
{
    // png_sig_cmp returns 0 when the first eight bytes match the PNG signature.
    return data != nullptr && size >= 8 && png_sig_cmp(static_cast<png_const_bytep>(data), 0, 8) == 0;
}

juce::Image PngDecoder::decode(const void* data, std::size_t size)
{
    if (!hasSignature(data, size))
        return {};
    Decoding d(Source { static_cast<const png_byte*>(data), size, 0 });
    d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, jumpBack, ignoreWarning);
    if (d.png == nullptr)
        return {};
    d.info = png_create_info_struct(d.png);
    // A null info struct also yields a null image; d's destructor still frees the read struct.
    if (d.info == nullptr || !readProtected(d))
        return {};
    return toImage(d);
}
