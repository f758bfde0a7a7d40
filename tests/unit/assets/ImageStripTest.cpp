#include <BinaryData.h>
#include <gtest/gtest.h>
#include "AssetCatalogue.h"
#include "AssetsManager.h"

using assetstest::strips;

namespace
{
// Images from the embedded resources only, whatever lies in the assets folder.
AssetsManager& embedded()
{
    static AssetsManager assets(juce::File(), BinaryData::getNamedResource);
    assets.embeddedOnly = true;
    assets.density = 72;
    return assets;
}

bool framesDiffer(const juce::Image& image, int frameHeight, int first, int second)
{
    const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < frameHeight; ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (pixels.getPixelColour(x, first * frameHeight + y) != pixels.getPixelColour(x, second * frameHeight + y))
                return true;
    return false;
}
} // namespace

TEST(ImageStrips, EveryStripHoldsWholeFramesOfItsWidgetsSizeAtBothDensities)
{
    for (const auto& strip : strips())
        for (int scale : { 1, 2 })
        {
            SCOPED_TRACE(strip.nameAt(72 * scale));
            const auto image = embedded().getImage(strip.nameAt(72 * scale));
            ASSERT_TRUE(image.isValid());
            EXPECT_EQ(image.getHeight() % strip.frames, 0);
            EXPECT_EQ(image.getWidth(), strip.width * scale);
            EXPECT_EQ(image.getHeight() / strip.frames, strip.height * scale);
        }
}

TEST(ImageStrips, EveryFrameDiffersFromTheOneBefore)
{
    for (const auto& strip : strips())
        for (int scale : { 1, 2 })
        {
            SCOPED_TRACE(strip.nameAt(72 * scale));
            const auto image = embedded().getImage(strip.nameAt(72 * scale));
            ASSERT_TRUE(image.isValid());
            const int frameHeight = image.getHeight() / strip.frames;
            for (int frame = 1; frame < strip.frames; ++frame)
                EXPECT_TRUE(framesDiffer(image, frameHeight, frame - 1, frame)) << "frame " << frame;
        }
}

TEST(ImageStrips, DensityVariantOfThePlainNameIsTheStripOfThatDensityAndNoOther)
{
    auto& assets = embedded();
    for (const auto& strip : strips())
    {
        SCOPED_TRACE(strip.plainName());
        for (int scale : { 1, 2 })
        {
            assets.density = 72 * scale;
            const auto image = assets.getDensityVariantImage(strip.plainName());
            ASSERT_TRUE(image.isValid());
            EXPECT_EQ(image.getWidth(), strip.width * scale);
            EXPECT_EQ(image.getHeight(), strip.height * strip.frames * scale);
        }
        assets.density = 96;
        EXPECT_TRUE(assets.getDensityVariantImage(strip.plainName()).isNull());
    }
    assets.density = 72;
}

TEST(ImageStrips, IconAndOpaqueBackgroundTile)
{
    const auto icon = embedded().getImage("korvane-icon-1024.png");
    EXPECT_EQ(icon.getBounds(), juce::Rectangle<int>(0, 0, 1024, 1024));

    // The tile is laid over the editor's black fill: any transparency would let it through.
    const auto tile = embedded().getImage("korvane-ios-background.png");
    ASSERT_EQ(tile.getBounds(), juce::Rectangle<int>(0, 0, 512, 512));
    const juce::Image::BitmapData pixels(tile, juce::Image::BitmapData::readOnly);
    int translucent = 0;
    for (int y = 0; y < tile.getHeight(); ++y)
        for (int x = 0; x < tile.getWidth(); ++x)
            translucent += pixels.getPixelColour(x, y).getAlpha() != 255 ? 1 : 0;
    EXPECT_EQ(translucent, 0);
}
