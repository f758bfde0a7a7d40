// Damaged images and fonts in the assets folder (which wins over the embedded copies), loaded
// through the assets manager and drawn the ways the editor draws them.
#include "AsDesktopDefault.h"
#include "CheckedCanvas.h"
#include "ContainerBasedWidget.h"
#include "ControllerLookAndFeel.h"
#include "DamagedFiles.h"
#include "FuzzRun.h"
#include "GraphicsBridge.h"
#include "StdoutCapture.h"
#include "TempFolder.h"
#include "TypefaceScript.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
using fuzz::CaseRandom;
namespace damaged = fuzz::damaged;

juce::MemoryBlock blockOf(const damaged::Bytes& bytes)
{
    return { bytes.data(), bytes.size() };
}

class AssetFuzz : public testing::Test
{
protected:
    testsupport::TempFolder folder;
};
} // namespace

TEST_F(AssetFuzz, DamagedImagesLoadAsNothingOrAsAnImageAndDraw)
{
    static const damaged::Format formats[] = { damaged::Format::png, damaged::Format::png, damaged::Format::gif,
                                               damaged::Format::jpeg };
    fuzz::FuzzRun run(200);
    run.run([&](CaseRandom& random, const fuzz::CaseId& id) {
        const auto file = damaged::make(random, random.pick(formats));
        // A name of its own per case: the image cache keys files by their path.
        const auto base = "c" + juce::String(id.seed) + "_" + juce::String(id.index);
        const auto stripName = base + ".png";
        folder.write(AssetsManager::densityVariantName(stripName, 72), blockOf(file.bytes));
        folder.write(base + "_tile.png", blockOf(file.bytes));
        run.describe(std::string(damaged::nameOf(file.format)) + " of " + std::to_string(file.bytes.size())
                     + " bytes:" + file.damage);

        AssetsManager assets(folder.path(), random.chance(0.5) ? AssetsManager::ResourceLookup(BinaryData::getNamedResource)
                                                               : AssetsManager::ResourceLookup());
        assets.cacheFileImages = random.chance(0.5);

        const auto image = assets.getDensityVariantImage(stripName);
        if (!damaged::hasPngSignature(file.bytes))
        {
            EXPECT_FALSE(image.isValid()) << "data that is no PNG gave a " << image.getWidth() << " x "
                                          << image.getHeight() << " image";
        }
        if (file.damage == "intact" && file.format == damaged::Format::png)
        {
            EXPECT_TRUE(image.isValid()) << "an intact PNG gave no image";
        }

        // Drawn as a widget's strip, a panel's background and by a script.
        const auto xml = "<panel width=\"120\" height=\"90\" src=\"" + stripName + "\">"
                         "<analog-knob x=\"0\" y=\"0\" width=\"40\" height=\"40\" frames=\"4\" src=\"" + stripName + "\"/>"
                         "<toggle-button x=\"40\" y=\"0\" width=\"20\" height=\"30\" frames=\"4\" src=\"" + stripName + "\"/>"
                         "<momentary-button x=\"60\" y=\"0\" width=\"20\" height=\"30\" frames=\"2\" src=\"" + stripName + "\"/>"
                         "<up-down-button x=\"80\" y=\"0\" width=\"30\" height=\"40\" src=\"" + stripName + "\"/>"
                         "<sequence-fader x=\"0\" y=\"40\" width=\"20\" height=\"50\" frames=\"3\" src=\"" + stripName + "\"/>"
                         "</panel>";
        testsupport::Canvas canvas(120, 90);
        {
            juce::Component top;
            top.setSize(120, 90);
            ContainerBasedWidget panel(&assets, juce::ValueTree::fromXml(xml), nullptr, nullptr, "root");
            top.addAndMakeVisible(panel);
            top.paintEntireComponent(canvas.graphics(), true);
        }
        Lua lua;
        const auto output = capturedStdout([&] {
            Bridges::Graphics bridge(canvas.graphics(), lua, &assets);
            lua.runLuaCode("drawImage('" + base + "_tile.png', 0, 0, 50, 50, 0, 0, 4, 4) tileImage('" + base
                           + "_tile.png', 10, 10, 100, 70)");
        });
        EXPECT_EQ(output, "");
    });
}

namespace
{
// One damaged font case: the font loaded as the label's style asks for it, then text drawn with
// it directly and by the widgets' own hooks.
void drawWithDamagedFont(fuzz::FuzzRun& run, CaseRandom& random, const testsupport::TempFolder& folder)
{
    const auto file = damaged::make(random, damaged::Format::font);
    // The file the label's style asks for, or the fallback every style ends at.
    static const char* const fileNames[] = { "RobotoLight.ttf", "RobotoRegular.ttf", "RobotoBlack.ttf" };
    const juce::String fileName = random.pick(fileNames);
    folder.write(fileName, blockOf(file.bytes));
    run.describe(fileName.toStdString() + ", " + std::to_string(file.bytes.size()) + " bytes:" + file.damage);

    AssetsManager assets(folder.path(), random.chance(0.5) ? AssetsManager::ResourceLookup(BinaryData::getNamedResource)
                                                           : AssetsManager::ResourceLookup());
    if (auto typeface = assets.getTypeface(fileName))
    {
        // A kept font has usable metrics: JUCE divides by its height.
        const auto ascent = typeface->getAscent();
        const auto descent = typeface->getDescent();
        EXPECT_TRUE(std::isfinite(ascent) && std::isfinite(descent) && ascent + descent > 0.0f)
            << "ascent " << ascent << ", descent " << descent;
        EXPECT_TRUE(std::isfinite(typeface->getStringWidth("KORVANE")));
    }

    ControllerLookAndFeel lookAndFeel(&assets);
    lookAndFeel.runLuaCode(TypefaceScript::text());
    const AsDesktopDefault asDefault(lookAndFeel);

    testsupport::Canvas canvas(160, 60);
    auto& g = canvas.graphics();
    static const char* const styles[] = { "Regular", "Light", "Black", "Bold" };
    g.setColour(juce::Colours::white);
    g.setFont(juce::Font("Roboto", random.pick(styles), 14.0f));
    g.drawText("KORVANE 0123", 0, 0, 160, 20, juce::Justification::centred);
    g.drawFittedText("Dry/Wet mono", 0, 20, 60, 20, juce::Justification::left, 2, 0.5f);
    EXPECT_TRUE(std::isfinite(g.getCurrentFont().getStringWidthFloat("KORVANE")));

    // The widgets' own hooks pick their fonts by style.
    const auto xml = juce::String("<panel width=\"160\" height=\"60\">"
                                  "<label x=\"0\" y=\"0\" width=\"80\" height=\"20\" text=\"Label\"/>"
                                  "<text-button x=\"80\" y=\"0\" width=\"80\" height=\"20\" text=\"Button\"/>"
                                  "<value-display x=\"0\" y=\"20\" width=\"80\" height=\"20\"/>"
                                  "</panel>");
    juce::Component top;
    top.setSize(160, 60);
    ContainerBasedWidget panel(&assets, juce::ValueTree::fromXml(xml), nullptr, nullptr, "root");
    top.addAndMakeVisible(panel);
    top.paintEntireComponent(canvas.graphics(), true);
}
} // namespace

TEST_F(AssetFuzz, DamagedFontsGiveNoTypefaceOrOneThatDrawsText)
{
    fuzz::FuzzRun run(60);
    run.run([&](CaseRandom& random, const fuzz::CaseId&) { drawWithDamagedFont(run, random, folder); });
}

// A run that once met JUCE reading one int past a glyph's last edge-table line into the line it
// keeps for scratch (an overlapping memcpy under AddressSanitizer, which the sanitized suite lets
// through for that one function). The glyph came from the cases before, through JUCE's font
// caches, so the run is replayed from its first case.
TEST_F(AssetFuzz, AFontRunThatOnceFailedPasses)
{
    fuzz::FuzzRun run(0);
    for (long long index = 0; index <= 878; ++index)
    {
        SCOPED_TRACE("seed 20240611 case " + std::to_string(index));
        CaseRandom random(20240611u, index);
        drawWithDamagedFont(run, random, folder);
    }
}
