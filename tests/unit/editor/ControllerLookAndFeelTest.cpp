/*
 * Tests font resolution by the controller look-and-feel once its typeface script has run. Each
 * name and style pair must map to a particular embedded file, compared by name, style and measured
 * width. Fonts set by a widget script through the graphics bridge must reach the canvas. When the
 * script is missing, replaced or failing, or no assets exist, text must still measure and draw
 * with at most one printed error. Lookup falls back from the requested file to RobotoRegular.ttf
 * and then to the framework's own typeface.
 */
#include "AsDesktopDefault.h"
#include "ControllerLookAndFeel.h"
#include "GraphicsBridge.h"
#include "OutputCount.h"
#include "PaintFixture.h"
#include "StdoutCapture.h"
#include "TypefaceFallback.h"
#include "TypefaceScript.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

namespace
{
// Name, style and measured width together tell the embedded fonts apart.
struct FontIdentity
{
    juce::String name;
    juce::String style;
    float width;

    bool operator==(const FontIdentity& other) const
    {
        return name == other.name && style == other.style && width == other.width;
    }
};

std::ostream& operator<<(std::ostream& out, const FontIdentity& identity)
{
    return out << identity.name << " / " << identity.style << " / " << identity.width;
}

FontIdentity identityOf(const juce::Typeface::Ptr& typeface)
{
    // A null typeface gets a placeholder identity, so a failed lookup shows as a readable mismatch
    // instead of a crash.
    if (typeface == nullptr)
        return { "(null)", {}, 0.0f };
    return { typeface->getName(), typeface->getStyle(), typeface->getStringWidth("KORVANE ilm 0123 Wg") };
}

// Straight from the embedded bytes, not through any assets folder.
FontIdentity embeddedFont(const char* fileName)
{
    static AssetsManager embedded(juce::File(), BinaryData::getNamedResource);
    embedded.embeddedOnly = true;
    return identityOf(embedded.getTypeface(fileName));
}

AssetsManager& sharedAssets()
{
    // Shared by all tests, so look-and-feels built in different tests resolve fonts through one
    // manager.
    static AssetsManager assets(juce::File(), BinaryData::getNamedResource);
    return assets;
}

class ScriptedLookAndFeel : public testing::Test
{
protected:
    // The built-in typeface script must run silently; any printed output fails setup before the
    // test body runs.
    void SetUp() override { ASSERT_EQ(capturedStdout([&] { lookAndFeel.runLuaCode(TypefaceScript::text()); }), ""); }

    ControllerLookAndFeel lookAndFeel { &sharedAssets() };
};

TEST_F(ScriptedLookAndFeel, FontsResolveToTheEmbeddedFileTheScriptNames)
{
    struct Case
    {
        juce::String name;
        juce::String style;
        float height;
        const char* file;
    };
    // Exact name and style pairs hit their file, and matching is case-sensitive. An unmatched pair
    // and the platform's default font names fall back to RobotoRegular.ttf. An empty name matches
    // by style alone.
    const Case cases[] = {
        { "Roboto", "Black", 12.0f, "RobotoBlack.ttf" },
        { "Roboto", "Light", 12.0f, "RobotoLight.ttf" },
        { "Roboto", "Regular", 14.0f, "RobotoRegular.ttf" },
        { "Roboto", "Italic", 9.0f, "RobotoItalic.ttf" },
        { "Roboto", "Medium", 30.0f, "RobotoMedium.ttf" },
        { "Roboto", "Thin", 12.0f, "RobotoThin.ttf" },
        { "Andale Mono", "Regular", 12.0f, "AndaleMono.ttf" },
        { "Andale Mono", "Bold", 12.0f, "RobotoBold.ttf" }, // the style row comes first
        { "Anonymous Pro", "Regular", 12.0f, "AnonymousProRegular.ttf" },
        { "Roboto Mono", "Regular", 12.0f, "RobotoMono.ttf" },
        { "Roboto Mono", "Medium", 12.0f, "RobotoMedium.ttf" },
        { "Source Code Pro", "Regular", 12.0f, "SourceCodeProRegular.ttf" },
        { "Liberation Mono", "Regular", 12.0f, "LiberationMonoRegular.ttf" },
        { "", "Handwritten", 12.0f, "ProTejp.otf" },
        { "Roboto", "Bold Italic", 12.0f, "RobotoRegular.ttf" }, // no exact match
        { "Roboto", "bold", 12.0f, "RobotoRegular.ttf" },
        { "andale mono", "Regular", 12.0f, "RobotoRegular.ttf" },
        { juce::Font::getDefaultSansSerifFontName(), "Regular", 15.0f, "RobotoRegular.ttf" },
        { juce::Font::getDefaultMonospacedFontName(), "Regular", 15.0f, "RobotoRegular.ttf" },
    };
    AsDesktopDefault scope(lookAndFeel);
    // Any output from a lookup, such as a script error, fails the test as surely as a wrong file.
    const auto output = capturedStdout([&] {
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name + " / " + c.style);
            const juce::Font font(c.name, c.style, c.height);
            EXPECT_EQ(identityOf(font.getTypefacePtr()), embeddedFont(c.file)) << c.file;
        }
        // A default-constructed font must also land on the regular embedded face.
        EXPECT_EQ(identityOf(juce::Font().getTypefacePtr()), embeddedFont("RobotoRegular.ttf")) << "the default font";
    });
    EXPECT_EQ(output, "");
}

TEST_F(ScriptedLookAndFeel, ScriptFontsReachTheirTextThroughTheBridge)
{
    AsDesktopDefault scope(lookAndFeel);
    painttest::Canvas canvas(100, 30);
    Lua widget;
    ASSERT_EQ(capturedStdout([&] {
                  Bridges::Graphics bridge(canvas.graphics(), widget, nullptr);
                  widget.runLuaCode("setColour(0xffffffff) setFont('Roboto', 'Black', 20)\n"
                                    "drawText('KORVANE', 0, 0, 100, 30, Justification.centred, false)");
              }),
              "");
    // The graphics context keeps the script's last font after the bridge is gone, so its typeface
    // can still be compared.
    EXPECT_EQ(identityOf(canvas.graphics().getCurrentFont().getTypefacePtr()), embeddedFont("RobotoBlack.ttf"));
    EXPECT_FALSE(canvas.isBlank());
}

// JUCE dereferences whatever the look-and-feel answers: every failure must still give a
// typeface that measures and draws text.
TEST(LookAndFeelFallback, AFailingScriptStillGivesAUsableTypeface)
{
    struct Case
    {
        const char* replacement; // run after the built-in script; null: the script never ran
        int errorLines;
        bool withAssets;
        const char* file; // null: the framework's own typeface, no embedded one
    };
    // Bad file names and a table return fall back to RobotoRegular.ttf silently. A nil or
    // non-function hook, a raised error, or a script that never ran each print one error line.
    // With no assets, only the framework's typeface is left.
    const Case cases[] = {
        { "function getTypefaceForFont() return 'Missing.ttf' end", 0, true, "RobotoRegular.ttf" },
        { "function getTypefaceForFont() return 'machine.xml' end", 0, true, "RobotoRegular.ttf" },
        { "function getTypefaceForFont() return 'AP_Panel_72dpi.png' end", 0, true, "RobotoRegular.ttf" },
        { "function getTypefaceForFont() return {} end", 0, true, "RobotoRegular.ttf" },
        { "getTypefaceForFont = nil", 1, true, "RobotoRegular.ttf" },
        { "getTypefaceForFont = 42", 1, true, "RobotoRegular.ttf" },
        { "function getTypefaceForFont() error('no font today') end", 1, true, "RobotoRegular.ttf" },
        { nullptr, 1, true, "RobotoRegular.ttf" },
        { "", 0, false, nullptr },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.replacement != nullptr ? c.replacement : "(no script)");
        ControllerLookAndFeel lookAndFeel(c.withAssets ? &sharedAssets() : nullptr);
        // A null replacement skips both runs, so the look-and-feel has no script at all.
        if (c.replacement != nullptr)
        {
            ASSERT_EQ(capturedStdout([&] {
                          lookAndFeel.runLuaCode(TypefaceScript::text());
                          lookAndFeel.runLuaCode(c.replacement);
                      }),
                      "");
        }

        AsDesktopDefault scope(lookAndFeel);
        painttest::Canvas canvas(120, 30);
        const auto output = capturedStdout([&] {
            const juce::Font font("Roboto", "Black", 20.0f);
            const auto typeface = font.getTypefacePtr();
            // ASSERT_NE here leaves only the lambda, not the test; the failure is still recorded,
            // and the canvas check below still runs.
            ASSERT_NE(typeface, nullptr);
            if (c.file != nullptr)
                EXPECT_EQ(identityOf(typeface), embeddedFont(c.file));
            else
                EXPECT_NE(typeface->getName(), "Roboto");
            EXPECT_GT(font.getStringWidthFloat("KORVANE"), 0.0f);

            auto& g = canvas.graphics();
            g.setColour(juce::Colours::white);
            g.setFont(font);
            g.drawText("KORVANE", canvas.image.getBounds(), juce::Justification::centred, false);
        });
        // Errors from lookup, measuring and drawing all count, so a fallback that prints on every
        // use fails here.
        EXPECT_EQ(testsupport::errorLines(output), c.errorLines) << output;
        EXPECT_FALSE(canvas.isBlank());
    }
}

TEST(LookAndFeelFallback, TheFileThenRobotoRegularThenTheFrameworksTypeface)
{
    // A resource callback that never finds anything, so this manager has no fonts to offer.
    AssetsManager noFonts(juce::File(), [](const char*, int& size) -> const char* {
        size = 0;
        return nullptr;
    });
    const juce::Font font("Roboto", "Bold", 16.0f);

    // A found file wins, and a missing or empty file name falls back to the regular face.
    EXPECT_EQ(identityOf(resolveTypeface(&sharedAssets(), "RobotoBold.ttf", font)), embeddedFont("RobotoBold.ttf"));
    EXPECT_EQ(identityOf(resolveTypeface(&sharedAssets(), "Missing.ttf", font)), embeddedFont("RobotoRegular.ttf"));
    EXPECT_EQ(identityOf(resolveTypeface(&sharedAssets(), "", font)), embeddedFont("RobotoRegular.ttf"));

    // With no fonts or no manager at all, the framework must still supply a non-null typeface that
    // is not the embedded Roboto.
    for (auto* assets : { &noFonts, static_cast<AssetsManager*>(nullptr) })
    {
        const auto typeface = resolveTypeface(assets, "RobotoBold.ttf", font);
        ASSERT_NE(typeface, nullptr);
        EXPECT_NE(typeface->getName(), "Roboto");
    }
}
} // namespace
