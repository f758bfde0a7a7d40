/*
 * Checks the embedded image strips at 72 and 144 dpi against the catalogue: frame sizes, differing
 * neighbouring frames, density variants chosen by the manager's density, and an opaque background
 * tile. It then loads the shipped machine document and gathers every node with a src under a
 * Controller's Design. Each must name a catalogued strip with the same frame count and a size
 * matching the node's width and height. No catalogued strip may be left unnamed.
 */
#include <BinaryData.h>
#include <gtest/gtest.h>
#include "AssetCatalogue.h"
#include "AssetsManager.h"
#include "IDs.h"
#include "Machine.h"

#include <set>

using assetstest::strips;

namespace
{
// Images from the embedded resources only, whatever lies in the assets folder.
AssetsManager& embedded()
{
    // Shared by every test here. embeddedOnly and density 72 are set again on each call, so each
    // caller starts from 72 dpi whatever an earlier test left.
    static AssetsManager assets(juce::File(), BinaryData::getNamedResource);
    assets.embeddedOnly = true;
    assets.density = 72;
    return assets;
}

// Every node with a `src` under any design of the shipped document, as the editor reads it.
void collectStripNodes(const juce::ValueTree& node, std::vector<juce::ValueTree>& found)
{
    // Depth-first: the node itself, then each child at any depth below it.
    if (node.hasProperty(IDs::Src))
        found.push_back(node);
    for (const auto& child : node)
        collectStripNodes(child, found);
}

std::vector<juce::ValueTree> shippedStripNodes()
{
    Machine document;
    document.loadMachineDocument(&embedded(), "machine.xml");
    std::vector<juce::ValueTree> found;
    // Only Design children of Controller nodes are searched; src properties elsewhere in the
    // document are not gathered.
    for (const auto& controller : document.machine)
        if (controller.hasType(IDs::Controller))
            for (const auto& design : controller)
                if (design.hasType(IDs::Design))
                    collectStripNodes(design, found);
    return found;
}

const assetstest::Strip* catalogued(const juce::String& plainName)
{
    // A linear search by the name without a density suffix; returns nullptr when no catalogued
    // strip has that name.
    for (const auto& strip : strips())
        if (strip.plainName() == plainName)
            return &strip;
    return nullptr;
}

bool framesDiffer(const juce::Image& image, int frameHeight, int first, int second)
{
    const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::readOnly);
    // Frame k occupies rows k * frameHeight up to (k + 1) * frameHeight - 1, and the scan stops at
    // the first differing pixel.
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
            // Scale 2 is the 144 dpi file, so a 3-frame strip catalogued as 40 by 30 must be 80
            // wide and 180 tall.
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
            // Integer division; the previous test checks that the height divides evenly.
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
            // At 72 and 144 dpi, the plain name must resolve to that density's file.
            assets.density = 72 * scale;
            const auto image = assets.getDensityVariantImage(strip.plainName());
            ASSERT_TRUE(image.isValid());
            EXPECT_EQ(image.getWidth(), strip.width * scale);
            EXPECT_EQ(image.getHeight(), strip.height * strip.frames * scale);
        }
        // 96 dpi has no file of its own, and the test requires no image rather than a fallback to
        // another density.
        assets.density = 96;
        EXPECT_TRUE(assets.getDensityVariantImage(strip.plainName()).isNull());
    }
    // Restores the shared manager's density for later tests.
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
    // Counts every pixel whose alpha is below 255; a single one fails.
    for (int y = 0; y < tile.getHeight(); ++y)
        for (int x = 0; x < tile.getWidth(); ++x)
            translucent += pixels.getPixelColour(x, y).getAlpha() != 255 ? 1 : 0;
    EXPECT_EQ(translucent, 0);
}

// The document names its strips by hand: a misspelt name, a wrong frame count or a widget
// whose size no longer matches its artwork fails here, not as a blank widget in the editor.
TEST(ImageStrips, EveryStripTheDocumentNamesExistsAtBothDensitiesWithItsFramesAndItsWidgetsSize)
{
    const auto nodes = shippedStripNodes();
    ASSERT_FALSE(nodes.empty());
    std::set<juce::String> named;
    for (const auto& node : nodes)
    {
        const auto src = node[IDs::Src].toString();
        // A node without a frames attribute counts as a single image.
        const int frames = node.hasProperty(IDs::Frames) ? static_cast<int>(node[IDs::Frames]) : 1;
        SCOPED_TRACE(node[IDs::Name].toString() + " " + src);
        named.insert(src);

        const auto* strip = catalogued(src);
        ASSERT_NE(strip, nullptr) << "not a shipped strip";
        EXPECT_EQ(frames, strip->frames);
        // Checked after the catalogue comparison so that the modulo and division below never see a
        // zero or negative count.
        ASSERT_GE(frames, 1);

        for (int scale : { 1, 2 })
        {
            const auto image = embedded().getImage(AssetsManager::densityVariantName(src, 72 * scale));
            ASSERT_TRUE(image.isValid()) << 72 * scale << " dpi";
            EXPECT_EQ(image.getHeight() % frames, 0) << 72 * scale << " dpi";
            // Attribute sizes lose their fraction, as the widgets read them.
            EXPECT_EQ(image.getWidth(), static_cast<int>(node[IDs::Width]) * scale) << 72 * scale << " dpi";
            EXPECT_EQ(image.getHeight() / frames, static_cast<int>(node[IDs::Height]) * scale) << 72 * scale << " dpi";
        }
    }

    // And no catalogued strip is left unused by the document.
    for (const auto& strip : strips())
        EXPECT_EQ(named.count(strip.plainName()), 1u) << strip.plainName().toStdString() << " is named by no design";
}
