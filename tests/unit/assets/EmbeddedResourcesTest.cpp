/*
 * Checks the embedded resource table against the asset catalogue and against the source tree's
 * assets folder. The set of ids must match exactly, and each id must resolve to non-empty bytes.
 * An AssetsManager built over BinaryData::getNamedResource must reach the same pointer and size by
 * file name. Each file in the folder must equal its embedded bytes.
 */
#include <BinaryData.h>
#include <gtest/gtest.h>
#include <set>
#include "AssetCatalogue.h"
#include "AssetsManager.h"

using assetstest::allAssets;

TEST(EmbeddedResources, ExactlyTheFiftyFiveAssetsAreEmbedded)
{
    const auto expected = allAssets();
    ASSERT_EQ(expected.size(), 55u);
    std::set<std::string> expectedIds;
    for (const auto& asset : expected)
        expectedIds.insert(asset.id.toStdString());
    // A duplicate id would collapse in the set and leave it smaller than 55.
    ASSERT_EQ(expectedIds.size(), 55u) << "the catalogue lists an id twice";

    std::set<std::string> embeddedIds;
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
        embeddedIds.insert(BinaryData::namedResourceList[i]);
    // Counts the list entries directly, so a name listed twice fails here even though the set
    // below would hide it.
    EXPECT_EQ(BinaryData::namedResourceListSize, 55);
    EXPECT_EQ(embeddedIds, expectedIds);
}

TEST(EmbeddedResources, EveryIdResolvesAndEveryFileNameReachesTheSameBytes)
{
    AssetsManager assets(juce::File(), BinaryData::getNamedResource);
    for (const auto& asset : allAssets())
    {
        SCOPED_TRACE(asset.name);
        // Starts at -1 so that a lookup which never writes the size fails the check below.
        int size = -1;
        const char* data = BinaryData::getNamedResource(asset.id.toRawUTF8(), size);
        ASSERT_NE(data, nullptr);
        EXPECT_GT(size, 0);

        const auto [byName, sizeByName] = assets.getResource(asset.name);
        // This compares pointers: the file name must lead to the very resource the id names, not
        // merely to equal bytes.
        EXPECT_EQ(byName, data);
        EXPECT_EQ(sizeByName, size);
    }
}

// The build embeds what is in the source tree's assets folder, byte for byte; a stale or
// partial embedding, or a file added to the folder, shows up here.
TEST(EmbeddedResources, EmbeddedBytesAreTheAssetFolderFiles)
{
    const auto folder = juce::File(KORVANE_SOURCE_DIR).getChildFile("assets");
    // The search is not recursive, so only files directly in assets count.
    const auto files = folder.findChildFiles(juce::File::findFiles, false);
    EXPECT_EQ(files.size(), 55);
    AssetsManager assets(juce::File(), BinaryData::getNamedResource);
    for (const auto& file : files)
    {
        SCOPED_TRACE(file.getFileName());
        juce::MemoryBlock onDisk;
        ASSERT_TRUE(file.loadFileAsData(onDisk));
        const auto [data, size] = assets.getResource(file.getFileName());
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(juce::MemoryBlock(data, (size_t) size), onDisk);
    }
}
