#include <BinaryData.h>
#include <gtest/gtest.h>
#include "AssetCatalogue.h"
#include "AssetsManager.h"

using assetstest::fontFiles;
using assetstest::monospacedFontFiles;

namespace
{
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
        EXPECT_FLOAT_EQ(narrow, typeface->getStringWidth("MMMMMMMM"));
    }
}

TEST(FontAssets, ProTejpIsAnOpenTypeCffFont)
{
    const auto [data, size] = embedded().getResource("ProTejp.otf");
    ASSERT_NE(data, nullptr);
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
    for (const auto& licenceName : { "SIL OPEN FONT LICENSE", "Apache License", "Bitstream Vera" })
        EXPECT_TRUE(licence.contains(licenceName)) << licenceName;
}

namespace
{
TEST(FontAssets, BytesThatAreNoFontGiveNoTypefaceInsteadOfACrash)
{
    const juce::TemporaryFile folder;
    ASSERT_TRUE(folder.getFile().createDirectory());
    const auto dir = folder.getFile();
    dir.getChildFile("Empty.ttf").create();
    dir.getChildFile("Junk.ttf").replaceWithText("this is not a font at all");
    dir.getChildFile("Short.otf").replaceWithText("OTTO");
    dir.getChildFile("RobotoRegular.ttf").replaceWithText("a damaged copy shadowing the embedded font");

    AssetsManager assets(dir, BinaryData::getNamedResource);
    for (const auto* name : { "Empty.ttf", "Junk.ttf", "Short.otf", "RobotoRegular.ttf", "Missing.ttf", "" })
        EXPECT_EQ(assets.getTypeface(name), nullptr) << name;

    assets.embeddedOnly = true;
    EXPECT_NE(assets.getTypeface("RobotoRegular.ttf"), nullptr) << "the embedded copy is still a font";
}
} // namespace
