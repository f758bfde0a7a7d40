/*
 * Checks the embedded fonts through AssetsManager. Each font asset must give a typeface with
 * measurable text and glyph outlines, each Roboto file must carry its named style, the monospaced
 * set must measure narrow and wide letters alike, and the licence text must name every font.
 * Damaged fonts are built from synthetic bytes and from patched or cut copies of the shipped
 * Roboto and ProTejp files. Each must give a null typeface from a folder file and from an embedded
 * resource, while the undamaged originals are taken and cut fonts never crash when drawn.
 */
#include <BinaryData.h>
#include <gtest/gtest.h>
#include "AssetCatalogue.h"
#include "AssetsManager.h"
#include "TempFolder.h"

#include <cstring>
#include <map>

using assetstest::fontFiles;
using assetstest::monospacedFontFiles;

namespace
{
// One manager is shared by every test in this file, and embeddedOnly is set again on each call so
// that lookups go to BinaryData alone.
AssetsManager& embedded()
{
    static AssetsManager assets(juce::File(), BinaryData::getNamedResource);
    assets.embeddedOnly = true;
    return assets;
}
} // namespace

// A typeface object alone proves little; its measured text and glyph outlines show a usable font.
TEST(FontAssets, EveryFontAssetGivesATypefaceWithGlyphs)
{
    for (const auto& file : fontFiles())
    {
        SCOPED_TRACE(file);
        const auto typeface = embedded().getTypeface(file);
        ASSERT_NE(typeface, nullptr);
        EXPECT_GT(typeface->getStringWidth("KORVANE 1.5x"), 0.0f);
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        // Shaping the single character "K" must give exactly one glyph, whose outline is then
        // fetched; an empty path would mean a font with no drawable shapes.
        typeface->getGlyphPositions("K", glyphs, offsets);
        ASSERT_EQ(glyphs.size(), 1);
        juce::Path outline;
        EXPECT_TRUE(typeface->getOutlineForGlyph(glyphs[0], outline));
        EXPECT_FALSE(outline.isEmpty());
    }
}

TEST(FontAssets, RobotoFilesHoldTheStyleTheirNameSays)
{
    const std::vector<std::pair<juce::String, juce::String>> styles {
        { "RobotoBlack.ttf", "Black" },         { "RobotoBlackItalic.ttf", "Black Italic" },
        { "RobotoBold.ttf", "Bold" },           { "RobotoBoldItalic.ttf", "Bold Italic" },
        { "RobotoItalic.ttf", "Italic" },       { "RobotoLight.ttf", "Light" },
        { "RobotoLightItalic.ttf", "Light Italic" }, { "RobotoMedium.ttf", "Medium" },
        { "RobotoMediumItalic.ttf", "Medium Italic" }, { "RobotoRegular.ttf", "Regular" },
        { "RobotoThin.ttf", "Thin" },           { "RobotoThinItalic.ttf", "Thin Italic" },
    };
    for (const auto& [file, style] : styles)
    {
        SCOPED_TRACE(file);
        const auto typeface = embedded().getTypeface(file);
        ASSERT_NE(typeface, nullptr);
        EXPECT_EQ(typeface->getName(), "Roboto");
        EXPECT_EQ(typeface->getStyle(), style);
    }
}

// The typeface script hands these out for monospaced families, so they must be monospaced.
TEST(FontAssets, MonospacedFamiliesAreMonospaced)
{
    for (const auto& file : monospacedFontFiles())
    {
        SCOPED_TRACE(file);
        const auto typeface = embedded().getTypeface(file);
        ASSERT_NE(typeface, nullptr);
        const float narrow = typeface->getStringWidth("iiiiiiii");
        EXPECT_GT(narrow, 0.0f);
        // Eight narrow and eight wide letters measure the same only if every advance is equal.
        EXPECT_FLOAT_EQ(narrow, typeface->getStringWidth("MMMMMMMM"));
    }
}

TEST(FontAssets, ProTejpIsAnOpenTypeCffFont)
{
    const auto [data, size] = embedded().getResource("ProTejp.otf");
    ASSERT_NE(data, nullptr);
    // Guards the four-byte read below. The signature "OTTO" marks OpenType with CFF outlines,
    // where TrueType files begin with 0x00010000.
    ASSERT_GE(size, 4);
    EXPECT_EQ(std::string(data, 4), "OTTO");
}

TEST(FontAssets, LicenceTextNamesEveryFontFile)
{
    const auto [data, size] = embedded().getResource("LICENSE.txt");
    ASSERT_NE(data, nullptr);
    const auto licence = juce::String::fromUTF8(data, size);
    for (const auto& file : fontFiles())
        EXPECT_TRUE(licence.contains(file)) << file;
    // The three licence titles must also appear in the text.
    for (const auto& licenceName : { "SIL OPEN FONT LICENSE", "Apache License", "Bitstream Vera" })
        EXPECT_TRUE(licence.contains(licenceName)) << licenceName;
}

namespace
{
juce::MemoryBlock embeddedBytes(const char* id)
{
    int size = 0;
    const char* data = BinaryData::getNamedResource(id, size);
    return { data, (size_t) size };
}

std::uint32_t bigEndian32(const juce::MemoryBlock& font, size_t at)
{
    // Reads four bytes at that offset as an unsigned big-endian number, the byte order of sfnt
    // tables; for example, bytes 00 00 01 2C give 300.
    const auto* b = static_cast<const std::uint8_t*>(font.getData()) + at;
    return (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) | b[3];
}

// Offset of the table directory entry with that tag in a TrueType or OpenType file.
size_t tableEntry(const juce::MemoryBlock& font, const char* tag)
{
    const auto* b = static_cast<const std::uint8_t*>(font.getData());
    // numTables is the 16-bit value at bytes 4 and 5 of the 12-byte offset table. Each 16-byte
    // record after it starts with its four-byte tag, so the third record sits at 12 + 16 * 2 = 44.
    const size_t tables = (size_t(b[4]) << 8) | b[5];
    for (size_t i = 0; i < tables; ++i)
        if (std::memcmp(b + 12 + 16 * i, tag, 4) == 0)
            return 12 + 16 * i;
    // Records a failure but still returns 0, so the caller gets an offset to use.
    ADD_FAILURE() << "no table " << tag;
    return 0;
}

juce::MemoryBlock withTableRenamed(juce::MemoryBlock font, const char* tag, const char* newTag)
{
    // Overwrites only the record's tag, so the table's bytes stay in place but the font no longer
    // lists a table under the old name.
    std::memcpy(static_cast<char*>(font.getData()) + tableEntry(font, tag), newTag, 4);
    return font;
}

// Writes 16-bit values into a table at the given offsets within it.
juce::MemoryBlock withTableValues(juce::MemoryBlock font, const char* tag,
                                  std::initializer_list<std::pair<size_t, std::int16_t>> values)
{
    // The record's offset field, 8 bytes into it, gives the table's position from the start of the
    // file.
    const auto tableAt = bigEndian32(font, tableEntry(font, tag) + 8);
    for (const auto& [offset, value] : values)
    {
        // Stored big-endian. Casting to unsigned first keeps a negative value's two's-complement
        // bits in the high byte.
        font[tableAt + offset] = (char) ((std::uint16_t) value >> 8);
        font[tableAt + offset + 1] = (char) (value & 0xff);
    }
    return font;
}

struct DamagedFont
{
    const char* what;
    juce::MemoryBlock bytes;
};

std::vector<DamagedFont> damagedFonts()
{
    const auto roboto = embeddedBytes("RobotoRegular_ttf");
    const auto tejp = embeddedBytes("ProTejp_otf");
    // A four-byte TrueType version plus 22 zero bytes makes 26 bytes whose table count reads as
    // zero.
    juce::MemoryBlock sfntHeaderOnly("\x00\x01\x00\x00", 4);
    sfntHeaderOnly.append(juce::MemoryBlock(22, true).getData(), 22);
    // The tag is followed by 45 characters of text, the string's length without its terminator.
    auto junkAfter = [](const char* tag) {
        juce::MemoryBlock bytes(tag, 4);
        bytes.append("this is no font, whatever its first bytes say", 45);
        return bytes;
    };
    // The line metrics FreeType takes its ascender and descender from: the horizontal header's
    // and, for fonts that ask for them, the OS/2 typographic ones.
    auto flat = [](const juce::MemoryBlock& font) {
        // Sets hhea's ascender and descender (offsets 4 and 6) and OS/2's typographic ascender and
        // descender (offsets 68 and 70) all to 100, so each pair spans no height.
        return withTableValues(withTableValues(font, "hhea", { { 4, 100 }, { 6, 100 } }), "OS/2",
                               { { 68, 100 }, { 70, 100 } });
    };
    return {
        { "empty", {} },
        { "26 bytes starting as TrueType", sfntHeaderOnly },
        { "TrueType tag then text", junkAfter("\x00\x01\x00\x00") },
        { "OpenType tag then text", junkAfter("OTTO") },
        { "Apple tag then text", junkAfter("true") },
        { "collection tag then text", junkAfter("ttcf") },
        { "text", { "this is not a font at all", 25 } },
        { "TrueType cut to 600 bytes", { roboto.getData(), 600 } },
        { "OpenType cut to 600 bytes", { tejp.getData(), 600 } },
        { "TrueType without a character map", withTableRenamed(roboto, "cmap", "xmap") },
        { "TrueType whose ascender equals its descender", flat(roboto) },
        { "OpenType whose ascender equals its descender", flat(tejp) },
    };
}

// A damaged file in the assets folder, or damaged embedded bytes, count as no font.
TEST(FontAssets, DamagedFontsGiveNoTypefaceInsteadOfACrash)
{
    testsupport::TempFolder folder;
    std::map<std::string, juce::MemoryBlock> resources;
    // Serves whatever the map holds for an id, and nullptr otherwise. The pointer refers to the
    // map's block, so it stays valid until that entry is replaced.
    AssetsManager assets(folder.path(), [&resources](const char* id, int& size) -> const char* {
        const auto it = resources.find(id);
        if (it == resources.end())
            return nullptr;
        size = (int) it->second.getSize();
        return static_cast<const char*>(it->second.getData());
    });
    for (const auto& font : damagedFonts())
    {
        SCOPED_TRACE(font.what);
        // One file name is rewritten for each case. The file check runs with embeddedOnly off; the
        // embedded check then turns it on and restores it.
        folder.write("Damaged.ttf", font.bytes);
        EXPECT_EQ(assets.getTypeface("Damaged.ttf"), nullptr) << "file";
        // The id follows the BinaryData form of the file name, with the dot replaced by an
        // underscore, as in RobotoRegular_ttf.
        resources["Damaged_ttf"] = font.bytes;
        assets.embeddedOnly = true;
        EXPECT_EQ(assets.getTypeface("Damaged.ttf"), nullptr) << "embedded";
        assets.embeddedOnly = false;
    }
}

// Without the damage, each of those fonts is taken: the cases fail for the damage alone.
TEST(FontAssets, TheUndamagedFontsOfTheseCasesAreTaken)
{
    for (const auto* id : { "RobotoRegular_ttf", "ProTejp_otf" })
    {
        SCOPED_TRACE(id);
        testsupport::TempFolder folder;
        folder.write("Whole.ttf", embeddedBytes(id));
        // With an empty lookup the font can come only from the folder.
        AssetsManager assets(folder.path(), {});
        EXPECT_NE(assets.getTypeface("Whole.ttf"), nullptr);
    }
}

// A font cut anywhere gives no typeface, or one that measures and draws text safely: FreeType
// opens a TrueType file cut short of its glyphs, and JUCE then finds no glyph to draw.
TEST(FontAssets, FontsCutAnywhereNeverCrashWhenTextIsDrawn)
{
    int typefaces = 0;
    for (const auto* id : { "RobotoRegular_ttf", "ProTejp_otf" })
    {
        const auto whole = embeddedBytes(id);
        // Steps by a 61st of the file, giving about 61 cuts per font; a 61,000-byte file would be
        // cut at 1, 1001, 2001 and so on up to 60001.
        for (size_t cut = 1; cut < whole.getSize(); cut += whole.getSize() / 61)
        {
            SCOPED_TRACE(juce::String(id) + " cut to " + juce::String(cut));
            testsupport::TempFolder folder;
            folder.write("Cut.ttf", juce::MemoryBlock(whole.getData(), cut));
            AssetsManager assets(folder.path(), {});
            const auto typeface = assets.getTypeface("Cut.ttf");
            // A refused cut font is acceptable; only a typeface that was handed out has to draw
            // safely.
            if (typeface == nullptr)
                continue;
            ++typefaces;
            juce::Image canvas(juce::Image::ARGB, 200, 40, true);
            juce::Graphics g(canvas);
            g.setColour(juce::Colours::white);
            g.setFont(juce::Font(typeface).withHeight(20.0f));
            g.drawText("KORVANE 1.5x", canvas.getBounds(), juce::Justification::centred, false);
            EXPECT_GE(typeface->getStringWidth("KORVANE"), 0.0f);
        }
    }
    // Ensures the drawing path ran at least once, so the test cannot pass by every cut being
    // refused.
    EXPECT_GT(typefaces, 0) << "no cut font was drawn";
}
} // namespace
