#include <BinaryData.h>
#include <gtest/gtest.h>
#include <map>
#include "AssetsManager.h"
#include "PngWriter.h"
#include "TempFolder.h"

namespace
{
struct Damaged
{
    juce::String what;
    juce::MemoryBlock bytes;
};

juce::MemoryBlock shippedStrip()
{
    int size = 0;
    const char* data = BinaryData::getNamedResource("AP_settings_2frames_72dpi_png", size);
    return { data, (size_t) size };
}

juce::MemoryBlock withByteChanged(juce::MemoryBlock bytes, int at, int delta)
{
    bytes[at] = (char) (bytes[at] + delta);
    return bytes;
}

// A good file cut at many points: inside the signature, the header, the data and the end.
std::vector<Damaged> truncations()
{
    const auto whole = shippedStrip();
    const int size = (int) whole.getSize();
    std::vector<int> cuts { 0, 1, 7, 8, 12, 16, 29, 32, 33, 34, 41, size / 2, size - 13, size - 12, size - 4, size - 1 };
    for (int cut = 50; cut < size; cut += size / 97)
        cuts.push_back(cut);
    std::vector<Damaged> cases;
    for (int cut : cuts)
        cases.push_back({ "cut to " + juce::String(cut) + " of " + juce::String(size), { whole.getData(), (size_t) cut } });
    return cases;
}

// Files libpng rejects for other reasons than their length.
std::vector<Damaged> malformed()
{
    using namespace pngtest;
    const auto scanlines = randomScanlines(8, 4, 8, 4, false, 7);
    auto badFilter = scanlines;
    badFilter[(size_t) (1 + 8 * 4) * 2] = 5; // third row: filter types end at 4
    const auto good = randomPng(8, 4, 8, rgba, false, 7);
    const int headerAt = findChunk(good, "IHDR");
    const int dataAt = findChunk(good, "IDAT");
    const auto data = imageData(scanlines);
    const auto shortData = imageData({ scanlines.getData(), scanlines.getSize() / 2 });
    juce::MemoryBlock entries(3 * 4);
    entries.fillWith(0x40);

    return {
        { "header claims 1,000,000 x 1", file({ header(1000000, 1, 8, rgba), imageData(juce::MemoryBlock(40, true)), end() }) },
        { "header claims 60,000 x 60,000", file({ header(60000, 60000, 8, rgba), data, end() }) },
        { "header claims 0 x 4", file({ header(0, 4, 8, rgba), data, end() }) },
        { "header CRC wrong", withByteChanged(good, headerAt + 8 + 13, 1) },
        { "image data CRC wrong", withByteChanged(good, dataAt + 8 + 10, 1) },
        { "filter type 5", file({ header(8, 4, 8, rgba), imageData(badFilter), end() }) },
        { "half the image data", file({ header(8, 4, 8, rgba), shortData, end() }) },
        { "bit depth 3", file({ header(8, 4, 3, grey), data, end() }) },
        { "colour type 5", file({ header(8, 4, 8, ColourType(5)), data, end() }) },
        { "16-bit palette", file({ header(8, 4, 16, palette), data, end() }) },
        { "palette image without a palette", file({ header(8, 4, 8, palette), data, end() }) },
        { "palette after the image data", file({ header(4, 4, 2, palette), data, chunk("PLTE", entries), end() }) },
        { "no image data", file({ header(8, 4, 8, rgba), end() }) },
        { "no header", file({ data, end() }) },
        { "image data not deflated", file({ header(8, 4, 8, rgba), chunk("IDAT", scanlines), end() }) },
        { "no end", file({ header(8, 4, 8, rgba), data }) },
    };
}

// The damaged bytes as a file (cached and not) and as an embedded resource.
void expectNoImageFromAnySource(const std::vector<Damaged>& cases)
{
    testsupport::TempFolder folder;
    std::map<std::string, juce::MemoryBlock> embedded;
    AssetsManager assets(folder.path(), [&embedded](const char* id, int& size) -> const char* {
        const auto it = embedded.find(id);
        if (it == embedded.end())
            return nullptr;
        size = (int) it->second.getSize();
        return static_cast<const char*>(it->second.getData());
    });
    int index = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto name = "damaged" + juce::String(index++) + ".png";
        folder.write(name, c.bytes);
        for (bool cached : { true, false })
        {
            assets.cacheFileImages = cached;
            EXPECT_TRUE(assets.getImage(name).isNull()) << "from a file, cached " << cached;
        }
        // Each resource in a block of its own, never at an address an earlier one had.
        embedded[AssetsManager::resourceIdFor(name).toStdString()] = c.bytes;
        assets.embeddedOnly = true;
        EXPECT_TRUE(assets.getImage(name).isNull()) << "embedded";
        assets.embeddedOnly = false;
    }
}
} // namespace

// JUCE's loader crashes on these (its error handler returns into libpng, which then jumps
// into a frame that is gone): each must give no image, from a file or embedded.
TEST(DamagedPng, TruncatedFilesGiveNoImage)
{
    expectNoImageFromAnySource(truncations());
}

TEST(DamagedPng, MalformedFilesGiveNoImage)
{
    expectNoImageFromAnySource(malformed());
}

TEST(DamagedPng, TheUndamagedFilesOfTheseCasesDecode)
{
    // Guards the cases above against passing for a reason of their own.
    const auto whole = shippedStrip();
    const auto good = pngtest::randomPng(8, 4, 8, pngtest::rgba, false, 7);
    testsupport::TempFolder folder;
    folder.write("whole.png", whole);
    folder.write("good.png", good);
    AssetsManager assets(folder.path(), {});
    EXPECT_EQ(assets.getImage("whole.png").getBounds(), juce::Rectangle<int>(0, 0, 36, 72));
    EXPECT_EQ(assets.getImage("good.png").getBounds(), juce::Rectangle<int>(0, 0, 8, 4));
}

// Bytes of any kind, cut anywhere: never a crash, and a bad file never yields an image.
TEST(DamagedPng, RandomBytesAfterTheSignatureGiveNoImage)
{
    juce::Random random(12);
    std::vector<Damaged> cases;
    for (int i = 0; i < 200; ++i)
    {
        juce::MemoryBlock bytes("\x89PNG\r\n\x1a\n", 8);
        juce::MemoryBlock tail((size_t) random.nextInt(300));
        random.fillBitsRandomly(tail.getData(), tail.getSize());
        bytes.append(tail.getData(), tail.getSize());
        cases.push_back({ "random " + juce::String(i), bytes });
    }
    expectNoImageFromAnySource(cases);
}
