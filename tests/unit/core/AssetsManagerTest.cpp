/*
 * Tests how AssetsManager finds images, typefaces and raw bytes in a folder on disk and in a table
 * of embedded resources. FakeEmbedded serves a table of its own and records every id it is asked
 * for, so tests can check how file names map to ids and when the table is consulted. LastingBytes
 * keeps every stored block alive for the whole process. Further tests cover density-variant names,
 * the cache for file images, the refusal of all image data except PNG, typeface loading and the
 * shipped BinaryData table.
 */
#include <BinaryData.h>
#include <gtest/gtest.h>
#include <deque>
#include <map>
#include "AssetsManager.h"
#include "CoreTestSupport.h"

using coretest::TempFolder;

namespace
{
// Encodes a blank, transparent image of the given size as PNG, so tests can tell sources apart by
// width and height.
juce::MemoryBlock pngOf(int width, int height)
{
    juce::Image image(juce::Image::ARGB, width, height, true);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream(image, out);
    return out.getMemoryBlock();
}

// Embedded data lives as long as the process, as the real resources do: the image cache
// keys embedded images by the data's address, which must never be reused.
class LastingBytes
{
public:
    // Each assignment copies the bytes into a function-static deque, whose emplace_back never
    // moves existing elements, so earlier addresses stay valid and are never reused; reassigning a
    // key leaves the old block in place.
    LastingBytes& operator=(const juce::MemoryBlock& bytes)
    {
        static std::deque<juce::MemoryBlock> store;
        block = &store.emplace_back(bytes);
        return *this;
    }
    const void* getData() const { return block->getData(); }
    size_t getSize() const { return block->getSize(); }

private:
    // Null until the first assignment, so getData and getSize need an assignment first.
    const juce::MemoryBlock* block = nullptr;
};

// An embedded-resource table of our own: records every id it is asked for.
struct FakeEmbedded
{
    std::map<std::string, LastingBytes> resources;
    std::vector<std::string> asked;

    // The lookup captures this, so the FakeEmbedded must outlive any AssetsManager using it. An
    // unknown id returns null and leaves size untouched.
    AssetsManager::ResourceLookup lookup()
    {
        return [this](const char* id, int& size) -> const char* {
            asked.emplace_back(id);
            const auto it = resources.find(id);
            if (it == resources.end())
                return nullptr;
            size = (int) it->second.getSize();
            return static_cast<const char*>(it->second.getData());
        };
    }
};

// Reads the machine document from the source tree, to compare it with the copy the build embedded.
juce::String sourceMachineXml()
{
    return juce::File(KORVANE_SOURCE_DIR).getChildFile("assets/machine.xml").loadFileAsString();
}
} // namespace

// Ids are made by turning dots and spaces into underscores and deleting dashes, with case kept:
// Mixed Case-Name.PNG gives Mixed_CaseName_PNG, and -.- followed by a space gives __.
TEST(AssetsManager, ResourceIdsReplaceDotsAndSpacesAndDropDashes)
{
    const std::vector<std::pair<juce::String, std::string>> cases {
        { "machine.xml", "machine_xml" },
        { "AP_Panel_144dpi.png", "AP_Panel_144dpi_png" },
        { "korvane-ios-background.png", "korvaneiosbackground_png" },
        { "my font file.ttf", "my_font_file_ttf" },
        { "a.b.c.png", "a_b_c_png" },
        { "LICENSE", "LICENSE" },
        { "Mixed Case-Name.PNG", "Mixed_CaseName_PNG" },
        { "-.- ", "__" },
    };
    TempFolder folder;
    FakeEmbedded embedded;
    AssetsManager assets(folder.path(), embedded.lookup());
    // Each miss must ask the table exactly once and report null with size 0.
    for (const auto& [name, id] : cases)
    {
        embedded.asked.clear();
        const auto [data, size] = assets.getResource(name);
        EXPECT_EQ(data, nullptr);
        EXPECT_EQ(size, 0);
        ASSERT_EQ(embedded.asked.size(), 1u) << name;
        EXPECT_EQ(embedded.asked[0], id) << name;
    }
}

TEST(AssetsManager, GetResourceReturnsTheEmbeddedBytesAndSize)
{
    TempFolder folder;
    FakeEmbedded embedded;
    embedded.resources["korvaneiosbackground_png"] = pngOf(4, 4);
    AssetsManager assets(folder.path(), embedded.lookup());

    // The pointer returned is the table's own storage, not a copy.
    const auto [data, size] = assets.getResource("korvane-ios-background.png");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data, embedded.resources["korvaneiosbackground_png"].getData());
    EXPECT_EQ((size_t) size, embedded.resources["korvaneiosbackground_png"].getSize());
}

TEST(AssetsManager, ShippedMachineDocumentIsEmbeddedUnderItsId)
{
    const auto onDisk = sourceMachineXml();
    ASSERT_TRUE(onDisk.contains("<machine"));

    int size = -1;
    // BinaryData is looked up by id, and its bytes must equal the file in the source tree.
    const char* data = BinaryData::getNamedResource("machine_xml", size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(juce::String::createStringFromData(data, size), onDisk);

    // Through AssetsManager the file name is mapped to its id, and the same pointer comes back.
    auto& assets = coretest::embeddedAssets();
    const auto [viaName, viaNameSize] = assets.getResource("machine.xml");
    EXPECT_EQ(viaName, data);
    EXPECT_EQ(viaNameSize, size);
}

// The generated lookup matches ids exactly and sets size to 0 on any miss, a null name included.
TEST(AssetsManager, EmbeddedLookupNeedsTheIdNotTheFileName)
{
    for (const char* name : { "machine.xml", "", "machine_xm", "MACHINE_XML", "no_such_resource" })
    {
        int size = 123;
        EXPECT_EQ(BinaryData::getNamedResource(name, size), nullptr) << name;
        EXPECT_EQ(size, 0) << name;
    }
    int size = 123;
    EXPECT_EQ(BinaryData::getNamedResource(nullptr, size), nullptr);
    EXPECT_EQ(size, 0);
}

// Only a regular file counts: a directory with that name, a missing file, an empty name or a
// missing folder all report false.
TEST(AssetsManager, AssetExistsOnlyAsARegularFileInTheFolder)
{
    TempFolder folder;
    folder.write("present.png", pngOf(1, 1));
    folder.path().getChildFile("folder.png").createDirectory();
    AssetsManager assets(folder.path(), coretest::noResource);

    EXPECT_TRUE(assets.assetExistsAsFile("present.png"));
    EXPECT_FALSE(assets.assetExistsAsFile("folder.png"));
    EXPECT_FALSE(assets.assetExistsAsFile("absent.png"));
    EXPECT_FALSE(assets.assetExistsAsFile(""));

    AssetsManager missingFolder(folder.path().getChildFile("not-there"), coretest::noResource);
    EXPECT_FALSE(missingFolder.assetExistsAsFile("present.png"));
}

// The two sources differ in size (3 x 2 on disk, 5 x 4 embedded), so the result shows which one
// was used; embeddedOnly skips the folder.
TEST(AssetsManager, FileWinsOverEmbeddedUnlessEmbeddedOnly)
{
    TempFolder folder;
    folder.write("AP_Panel_72dpi.png", pngOf(3, 2));
    FakeEmbedded embedded;
    embedded.resources["AP_Panel_72dpi_png"] = pngOf(5, 4);
    AssetsManager assets(folder.path(), embedded.lookup());

    auto fromFile = assets.getImage("AP_Panel_72dpi.png");
    EXPECT_EQ(fromFile.getWidth(), 3);
    EXPECT_EQ(fromFile.getHeight(), 2);

    assets.embeddedOnly = true;
    auto fromMemory = assets.getImage("AP_Panel_72dpi.png");
    EXPECT_EQ(fromMemory.getWidth(), 5);
    EXPECT_EQ(fromMemory.getHeight(), 4);
}

// A directory named like the asset is not a file, so the embedded copy is used.
TEST(AssetsManager, DirectoryOfTheAssetsNameCountsAsNoFile)
{
    TempFolder folder;
    folder.path().getChildFile("AP_Panel_72dpi.png").createDirectory();
    FakeEmbedded embedded;
    embedded.resources["AP_Panel_72dpi_png"] = pngOf(5, 4);
    AssetsManager assets(folder.path(), embedded.lookup());

    EXPECT_EQ(assets.getImage("AP_Panel_72dpi.png").getWidth(), 5);
}

// The density goes in before the last dot as _<density>dpi, or at the end when there is no dot:
// a.b.png at 72 gives a.b_72dpi.png, and a negative density is written as it is.
TEST(AssetsManager, DensityVariantNames)
{
    struct Case
    {
        juce::String asked;
        int density;
        juce::String fileName;
    };
    const std::vector<Case> cases {
        { "AP_Panel.png", 144, "AP_Panel_144dpi.png" },
        { "AP_Panel.png", 72, "AP_Panel_72dpi.png" },
        { "Panel", 72, "Panel_72dpi" },
        { "a.b.png", 72, "a.b_72dpi.png" },
        { ".png", 72, "_72dpi.png" },
        { "strip.png", -5, "strip_-5dpi.png" },
    };
    TempFolder folder;
    AssetsManager assets(folder.path(), coretest::noResource);
    // Each variant is first absent, then found once that exact file is written, so a miss must not
    // be cached; deleting the file keeps the cases apart.
    for (const auto& c : cases)
    {
        assets.density = c.density;
        EXPECT_FALSE(assets.getDensityVariantImage(c.asked).isValid()) << c.fileName;
        folder.write(c.fileName, pngOf(2, 3));
        const auto image = assets.getDensityVariantImage(c.asked);
        EXPECT_TRUE(image.isValid()) << c.fileName;
        EXPECT_EQ(image.getHeight(), 3) << c.fileName;
        folder.path().getChildFile(c.fileName).deleteFile();
    }
}

// A variant found only in the table is used, but a missing variant gives null even though the
// plain and 72 dpi files exist; the last id asked shows that the 96 dpi id was tried.
TEST(AssetsManager, MissingDensityVariantGivesNullWithoutFallback)
{
    TempFolder folder;
    folder.write("AP_Panel.png", pngOf(2, 2));
    folder.write("AP_Panel_72dpi.png", pngOf(2, 2));
    FakeEmbedded embedded;
    embedded.resources["AP_Panel_144dpi_png"] = pngOf(4, 4);
    AssetsManager assets(folder.path(), embedded.lookup());

    assets.density = 144;
    EXPECT_EQ(assets.getDensityVariantImage("AP_Panel.png").getWidth(), 4);
    assets.density = 96;
    EXPECT_FALSE(assets.getDensityVariantImage("AP_Panel.png").isValid());
    EXPECT_EQ(embedded.asked.back(), "AP_Panel_96dpi_png");
}

// Caching is on by default; rewriting the file then leaves the first decoded image, with its pixel
// data shared.
TEST(AssetsManager, CachedFileImagesIgnoreLaterChangesOfTheFile)
{
    TempFolder folder;
    folder.write("tile.png", pngOf(3, 2));
    AssetsManager assets(folder.path(), coretest::noResource);
    ASSERT_TRUE(assets.cacheFileImages);

    const auto first = assets.getImage("tile.png");
    ASSERT_EQ(first.getWidth(), 3);
    folder.write("tile.png", pngOf(6, 6));
    const auto second = assets.getImage("tile.png");
    EXPECT_EQ(second.getWidth(), 3);
    EXPECT_TRUE(second == first) << "the cache hands out the same pixel data";
}

// With caching off, each call decodes the file again and sees the new size.
TEST(AssetsManager, UncachedFileImagesAreReadAnew)
{
    TempFolder folder;
    folder.write("tile.png", pngOf(3, 2));
    AssetsManager assets(folder.path(), coretest::noResource);
    assets.cacheFileImages = false;

    const auto first = assets.getImage("tile.png");
    ASSERT_EQ(first.getWidth(), 3);
    folder.write("tile.png", pngOf(6, 5));
    const auto second = assets.getImage("tile.png");
    EXPECT_EQ(second.getWidth(), 6);
    EXPECT_EQ(second.getHeight(), 5);
}

// A file that fails to decode gives null in both cache modes and the table is never asked, so a
// broken file on disk still hides the embedded copy.
TEST(AssetsManager, UndecodableFileGivesNullAndTheEmbeddedCopyIsNotTried)
{
    TempFolder folder;
    folder.write("broken.png", juce::String("this is not a png"));
    FakeEmbedded embedded;
    embedded.resources["broken_png"] = pngOf(2, 2);
    AssetsManager assets(folder.path(), embedded.lookup());

    for (bool cached : { true, false })
    {
        assets.cacheFileImages = cached;
        EXPECT_FALSE(assets.getImage("broken.png").isValid());
    }
    EXPECT_TRUE(embedded.asked.empty());
}

namespace
{
// Appends the values one byte at a time, each cast to an unsigned byte.
juce::MemoryBlock bytesOf(std::initializer_list<int> values)
{
    juce::MemoryBlock block;
    for (int v : values)
        block.append(std::vector<std::uint8_t> { (std::uint8_t) v }.data(), 1);
    return block;
}

// A 1 x 1 GIF, as small as they come.
juce::MemoryBlock gif()
{
    return bytesOf({ 'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xff, 0xff, 0xff, 0, 0, 0,
                     0x21, 0xf9, 4, 1, 0, 0, 0, 0, 0x2c, 0, 0, 0, 0, 1, 0, 1, 0, 0,
                     2, 2, 0x44, 1, 0, 0x3b });
}

// The same GIF claiming a 20-bit code size: JUCE's GIF loader clears a code table of 2^20
// entries in one of 4,096.
juce::MemoryBlock malformedGif()
{
    auto bytes = gif();
    bytes[37] = 20;
    bytes.append("\0", 1);
    return bytes;
}

juce::MemoryBlock jpeg()
{
    juce::Image image(juce::Image::RGB, 4, 4, true);
    juce::MemoryOutputStream out;
    juce::JPEGImageFormat().writeImageToStream(image, out);
    return out.getMemoryBlock();
}
} // namespace

// JUCE picks its decoder by content, and its GIF decoder reads and writes out of bounds on
// malformed input: only PNG data becomes an image, whatever the name and wherever it lies.
TEST(AssetsManager, OnlyPngDataGivesAnImage)
{
    // Uses a fixed seed, so every run sees the same bytes.
    juce::MemoryBlock random(300);
    juce::Random(5).fillBitsRandomly(random.getData(), random.getSize());
    const std::vector<std::pair<const char*, juce::MemoryBlock>> cases {
        { "GIF", gif() },
        { "malformed GIF", malformedGif() },
        { "JPEG", jpeg() },
        { "bitmap header", bytesOf({ 'B', 'M', 0x3a, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0, 0x28, 0, 0, 0 }) },
        { "random bytes", random },
        { "PNG signature alone", bytesOf({ 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' }) },
        { "empty", {} },
    };
    // JUCE on its own decodes this GIF and this JPEG, so the nulls below come from AssetsManager
    // refusing them.
    ASSERT_TRUE(juce::ImageFileFormat::loadFrom(gif().getData(), gif().getSize()).isValid());
    ASSERT_TRUE(juce::ImageFileFormat::loadFrom(jpeg().getData(), jpeg().getSize()).isValid());

    TempFolder folder;
    FakeEmbedded embedded;
    AssetsManager assets(folder.path(), embedded.lookup());
    // Each kind of bytes is tried under a PNG name and a GIF name: from a file in both cache
    // modes, then from the table once the file is deleted.
    for (const auto& [what, bytes] : cases)
    {
        SCOPED_TRACE(what);
        for (const auto* name : { "strip.png", "strip.gif" })
        {
            folder.write(name, bytes);
            for (bool cached : { true, false })
            {
                assets.cacheFileImages = cached;
                EXPECT_TRUE(assets.getImage(name).isNull()) << name << " from a file, cached " << cached;
            }
            folder.path().getChildFile(name).deleteFile();
            // resourceIdFor gives the key AssetsManager will ask for, such as strip_png or
            // strip_gif.
            embedded.resources[AssetsManager::resourceIdFor(name).toStdString()] = bytes;
            EXPECT_TRUE(assets.getImage(name).isNull()) << name << " embedded";
        }
    }
}

// The second call returns the cached image, yet two resources with identical bytes get separate
// images, so images are cached per resource, not per content.
TEST(AssetsManager, EmbeddedImagesAreDecodedOncePerResource)
{
    TempFolder folder;
    FakeEmbedded embedded;
    embedded.resources["one_png"] = pngOf(3, 3);
    embedded.resources["two_png"] = pngOf(3, 3);
    AssetsManager assets(folder.path(), embedded.lookup());

    const auto one = assets.getImage("one.png");
    ASSERT_TRUE(one.isValid());
    EXPECT_TRUE(assets.getImage("one.png") == one) << "the cache hands out the same pixel data";
    const auto two = assets.getImage("two.png");
    ASSERT_TRUE(two.isValid());
    EXPECT_FALSE(two == one) << "equal bytes of another resource are an image of their own";
}

// A table entry of only four signature bytes, unknown names and an empty name all give null
// images, typefaces and resources.
TEST(AssetsManager, UnknownOrTinyAssetsGiveNull)
{
    TempFolder folder;
    FakeEmbedded embedded;
    juce::MemoryBlock tiny;
    tiny.append("\x89PNG", 4);
    embedded.resources["tiny_png"] = tiny;
    AssetsManager assets(folder.path(), embedded.lookup());

    EXPECT_FALSE(assets.getImage("tiny.png").isValid());
    EXPECT_FALSE(assets.getImage("unknown.png").isValid());
    EXPECT_FALSE(assets.getImage("").isValid());
    EXPECT_FALSE(assets.getDensityVariantImage("unknown.png").isValid());
    EXPECT_EQ(assets.getTypeface("unknown.ttf"), nullptr);
    EXPECT_EQ(assets.getTypeface(""), nullptr);
    EXPECT_EQ(assets.getResource("unknown.bin").first, nullptr);
}

// An empty lookup leaves only the folder; with embeddedOnly set as well, nothing is found.
TEST(AssetsManager, WithoutLookupOnlyFilesAreFound)
{
    TempFolder folder;
    folder.write("tile.png", pngOf(3, 2));
    AssetsManager assets(folder.path(), {});

    EXPECT_EQ(assets.getImage("tile.png").getWidth(), 3);
    EXPECT_FALSE(assets.getImage("other.png").isValid());
    EXPECT_EQ(assets.getTypeface("font.ttf"), nullptr);
    assets.embeddedOnly = true;
    EXPECT_FALSE(assets.getImage("tile.png").isValid());
}

// Uses the real embedded table: an empty or unknown font name gives no typeface.
TEST(AssetsManager, EmptyNameGivesNoTypefaceFromTheShippedResources)
{
    EXPECT_EQ(coretest::embeddedAssets().getTypeface(""), nullptr);
    EXPECT_EQ(coretest::embeddedAssets().getTypeface("NoSuchFont.ttf"), nullptr);
}

// Needs a TrueType font on the machine and is skipped without one. A font in the folder loads
// without asking the table, a name with no file loads from the table's bytes, and each call
// creates a new typeface.
TEST(AssetsManager, TypefaceFromAFileOrFromEmbeddedBytes)
{
    const juce::File systemFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (!systemFont.existsAsFile())
        GTEST_SKIP() << "needs a TrueType font on this machine: " << systemFont.getFullPathName();

    juce::MemoryBlock fontBytes;
    ASSERT_TRUE(systemFont.loadFileAsData(fontBytes));
    TempFolder folder;
    folder.write("Test Font.ttf", fontBytes);
    FakeEmbedded embedded;
    embedded.resources["Embedded_ttf"] = fontBytes;
    AssetsManager assets(folder.path(), embedded.lookup());

    const auto fromFile = assets.getTypeface("Test Font.ttf");
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->getName(), "DejaVu Sans");
    EXPECT_TRUE(embedded.asked.empty());

    const auto fromMemory = assets.getTypeface("Embedded.ttf");
    ASSERT_NE(fromMemory, nullptr);
    EXPECT_EQ(fromMemory->getName(), "DejaVu Sans");
    EXPECT_NE(assets.getTypeface("Embedded.ttf").get(), fromMemory.get()) << "every call makes a new typeface";
}
