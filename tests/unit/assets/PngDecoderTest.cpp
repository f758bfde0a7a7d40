/*
 * Compares PngDecoder against JUCE's own PNG loader, which serves as the reference. The files are
 * every shipped PNG, decoded directly and through AssetsManager, plus generated files of each
 * colour type, bit depth and interlace. Each must give the same format, bounds, alpha property and
 * row bytes. The decoder's side and pixel-count bounds must refuse images past them yet accept one
 * exactly at the side bound, and a folder file must decode alike with the image cache on or off.
 */
#include <BinaryData.h>
#include <gtest/gtest.h>
#include <cstring>
#include "AssetCatalogue.h"
#include "AssetsManager.h"
#include "PngDecoder.h"
#include "PngWriter.h"
#include "TempFolder.h"

namespace
{
// Same format, size and bytes in every row: what JUCE's own loader would have handed out.
testing::AssertionResult samePixels(const juce::Image& ours, const juce::Image& juces)
{
    if (ours.isNull() || juces.isNull())
        return testing::AssertionFailure() << "null image: ours " << ours.isNull() << ", JUCE's " << juces.isNull();
    if (ours.getFormat() != juces.getFormat() || ours.getBounds() != juces.getBounds())
        return testing::AssertionFailure() << "format " << ours.getFormat() << " vs " << juces.getFormat() << ", "
                                           << ours.getWidth() << "x" << ours.getHeight() << " vs "
                                           << juces.getWidth() << "x" << juces.getHeight();
    // The two defaults differ, so this check fails unless both images carry the property with the
    // same value.
    if (ours.getProperties()->getWithDefault("originalImageHadAlpha", -1)
        != juces.getProperties()->getWithDefault("originalImageHadAlpha", -2))
        return testing::AssertionFailure() << "originalImageHadAlpha differs";
    const juce::Image::BitmapData a(ours, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData b(juces, juce::Image::BitmapData::readOnly);
    // Only the pixel bytes of each row are compared, not any padding after them in the line
    // stride.
    const auto rowSize = size_t(a.width) * size_t(a.pixelStride);
    for (int y = 0; y < a.height; ++y)
        if (std::memcmp(a.getLinePointer(y), b.getLinePointer(y), rowSize) != 0)
            return testing::AssertionFailure() << "row " << y << " differs";
    return testing::AssertionSuccess();
}

juce::Image juceDecode(const juce::MemoryBlock& png)
{
    return juce::ImageFileFormat::loadFrom(png.getData(), png.getSize());
}

juce::MemoryBlock transparency(std::initializer_list<int> bytes)
{
    juce::MemoryBlock data;
    for (int b : bytes)
        data.append(std::vector<std::uint8_t> { (std::uint8_t) b }.data(), 1);
    return pngtest::chunk("tRNS", data);
}
} // namespace

// JUCE's decoder is safe on good files, so it is the reference for every shipped image.
TEST(PngDecoding, ShippedImagesGiveJucesOwnPixels)
{
    AssetsManager embedded(juce::File(), BinaryData::getNamedResource);
    embedded.embeddedOnly = true;
    int images = 0;
    for (const auto& asset : assetstest::allAssets())
    {
        if (!asset.name.endsWith(".png"))
            continue;
        SCOPED_TRACE(asset.name);
        int size = 0;
        const char* data = BinaryData::getNamedResource(asset.id.toRawUTF8(), size);
        ASSERT_NE(data, nullptr);
        const auto reference = juce::ImageFileFormat::loadFrom(data, (size_t) size);
        ASSERT_TRUE(reference.isValid());
        // Each shipped PNG is checked twice: by the decoder directly and through the embedded-only
        // manager.
        EXPECT_TRUE(samePixels(PngDecoder::decode(data, (size_t) size), reference));
        EXPECT_TRUE(samePixels(embedded.getImage(asset.name), reference));
        ++images;
    }
    // The count guards against the loop passing while skipping some of the PNGs.
    EXPECT_EQ(images, 34);
}

// The shipped files are all 8-bit RGBA; files a user drops into the assets folder may be
// anything libpng reads, and must come out as JUCE made them (RGB when fully opaque).
TEST(PngDecoding, EveryColourTypeDepthAndInterlaceGivesJucesOwnPixels)
{
    using namespace pngtest;
    struct Case
    {
        const char* what;
        juce::MemoryBlock png;
    };
    // tRNS content follows the colour type. For rgb it is three 16-bit samples (six bytes) and for
    // grey one 16-bit sample. For palette it is one alpha byte per leading palette entry, here the
    // first four.
    const std::vector<Case> cases {
        { "rgba 8", randomPng(13, 7, 8, rgba, false, 1) },
        { "rgba 16", randomPng(5, 9, 16, rgba, false, 2) },
        { "rgb 8", randomPng(11, 4, 8, rgb, false, 3) },
        { "rgb 16 with a transparent colour", randomPng(6, 6, 16, rgb, false, 4, { transparency({ 0, 9, 0, 9, 0, 9 }) }) },
        { "grey 1", randomPng(17, 3, 1, grey, false, 5) },
        { "grey 2", randomPng(9, 5, 2, grey, false, 6) },
        { "grey 4 with a transparent grey", randomPng(9, 5, 4, grey, false, 7, { transparency({ 0, 3 }) }) },
        { "grey 16", randomPng(4, 4, 16, grey, false, 8) },
        { "grey and alpha 8", randomPng(7, 3, 8, greyAlpha, false, 9) },
        { "grey and alpha 16", randomPng(3, 7, 16, greyAlpha, false, 10) },
        { "palette 1", randomPng(19, 2, 1, palette, false, 11) },
        { "palette 4", randomPng(7, 7, 4, palette, false, 12) },
        { "palette 8 with partial alpha", randomPng(8, 8, 8, palette, false, 13, { transparency({ 0, 128, 255, 7 }) }) },
        { "rgba 8 interlaced", randomPng(9, 11, 8, rgba, true, 14) },
        { "palette 2 interlaced", randomPng(10, 3, 2, palette, true, 15) },
        { "one pixel", randomPng(1, 1, 8, rgba, true, 16) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto reference = juceDecode(c.png);
        ASSERT_TRUE(reference.isValid());
        EXPECT_TRUE(samePixels(PngDecoder::decode(c.png.getData(), c.png.getSize()), reference));
    }
}

// The bounds refuse what no editor draws, whatever the data; right at them an image decodes.
TEST(PngDecoding, SidesAndPixelCountPastTheBoundsAreRefused)
{
    using namespace pngtest;
    constexpr auto side = PngDecoder::maxSide;
    // A square with sides of maxSide would exceed maxPixels, so the pixel bound can be reached
    // while both sides stay in range.
    static_assert(std::uint64_t(side) * side > PngDecoder::maxPixels, "the pixel bound must bite below the side bound");

    // An image exactly maxSide wide and one row tall lies at the side bound and must decode to
    // JUCE's pixels.
    const auto atSide = randomPng(side, 1, 8, rgba, false, 1);
    const auto atSideImage = PngDecoder::decode(atSide.getData(), atSide.getSize());
    EXPECT_EQ(atSideImage.getBounds(), juce::Rectangle<int>(0, 0, (int) side, 1));
    EXPECT_TRUE(samePixels(atSideImage, juceDecode(atSide)));

    // Valid files JUCE would decode: wider, taller, or more pixels (1-bit, so a few kB of data).
    const std::uint32_t squareSide = 8192; // 8192 x 8192 is exactly the pixel bound
    // 8192 by 8193 then exceeds maxPixels by exactly 8192 pixels while each side stays within
    // maxSide.
    static_assert(std::uint64_t(squareSide) * squareSide == PngDecoder::maxPixels, "");
    // Each file is one step past a bound: one extra column, one extra row, or one extra 8192-pixel
    // row past the pixel count.
    for (const auto& png : { randomPng(side + 1, 1, 8, rgba, false, 2), randomPng(1, side + 1, 8, rgba, false, 3),
                             randomPng(squareSide, squareSide + 1, 1, grey, false, 4) })
        EXPECT_TRUE(PngDecoder::decode(png.getData(), png.getSize()).isNull());
}

TEST(PngDecoding, AFileDecodesAsTheSameBytesEmbedded)
{
    const auto png = pngtest::randomPng(21, 8, 8, pngtest::rgba, false, 42);
    testsupport::TempFolder folder;
    folder.write("strip.png", png);
    AssetsManager assets(folder.path(), {});
    // Both settings of the file-image cache must give the same pixels.
    for (bool cached : { true, false })
    {
        assets.cacheFileImages = cached;
        EXPECT_TRUE(samePixels(assets.getImage("strip.png"), juceDecode(png))) << "cached " << cached;
    }
}
