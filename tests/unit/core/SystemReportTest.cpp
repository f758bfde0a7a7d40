/*
 * Tests the text SystemReport builds from a product identity, runtime facts and a list of
 * displays: three sections, keys padded to a fixed width, and seven lines per display. Fixture
 * cases pin the exact bytes of format, and entryLine and wrapperTypeName are checked on their own.
 * Two tests go through Motherboard::getSystemStats: one with a processor made the way JUCE's VST3
 * client makes it, one with a processor made directly. The VST3 fixture puts back the process-wide
 * wrapper type it changes, so the tests after it see the earlier value.
 */
#include <gtest/gtest.h>
#include "CoreTestSupport.h"
#include "SystemReport.h"
// How JUCE's plug-in clients make their processor; needs JUCE's processors declared first.
#include <juce_audio_plugin_client/utility/juce_CreatePluginFilter.h>

namespace
{
using Display = juce::Displays::Display;

Display makeDisplay(bool isMain, juce::Rectangle<int> total, juce::Rectangle<int> user, juce::Point<int> physical,
                    double scale, double dpi)
{
    // Value-initialised first, so every display field not set here stays zero.
    Display display {};
    display.isMain = isMain;
    display.totalArea = total;
    display.userArea = user;
    display.topLeftPhysical = physical;
    display.scale = scale;
    display.dpi = dpi;
    return display;
}

// The identity fields filled as for a VST3 build running in a host JUCE does not know.
SystemReport shippedIdentity()
{
    SystemReport report;
    report.productId = "korvane";
    report.productName = "KORVANE 8-bit";
    report.manufacturer = "Tessor Audio";
    report.version = "1.0.1f1";
    report.isAudioPluginClient = true;
    report.wrapperType = juce::AudioProcessor::wrapperType_VST3;
    report.hostDescription = "Unknown";
    return report;
}

// name labels a failure; expected is the whole report, compared byte for byte.
struct ReportCase
{
    const char* name;
    SystemReport report;
    juce::Array<Display> displays;
    const char* expected;
};

// Only the host description is set; every other field keeps SystemReport's defaults, which the
// expected text shows as empty values, No and N/A.
SystemReport blankIdentity()
{
    SystemReport report;
    report.hostDescription = "Unknown";
    return report;
}

// A manufacturer with multibyte UTF-8 characters and an 80-character product name (ten characters
// repeated eight times) check that values are neither padded nor cut.
SystemReport wideIdentity()
{
    auto report = shippedIdentity();
    report.manufacturer = juce::String::fromUTF8("T\xc3\xabss\xc3\xb6r \xc3\x84udio \xe2\x80\x93 \xc3\x9cn\xc3\xaf"
                                                "code");
    report.productName = juce::String::repeatedString("Long name ", 8);
    report.wrapperType = juce::AudioProcessor::wrapperType_LV2;
    report.hostDescription = "Bitwig Studio";
    return report;
}
} // namespace

TEST(SystemReport, ExactBytesForFixtureDisplayLists)
{
    // Areas print as x y width height, the physical top left as "x, y", and doubles in JUCE's
    // default text; each block is headed by its index, and an empty list leaves "Displays" as the
    // last line.
    const std::vector<ReportCase> cases {
        { "two displays, scale 1 at 72 dpi and scale 2 at 144 dpi, second left of the first",
          shippedIdentity(),
          { makeDisplay(true, { 0, 0, 1920, 1080 }, { 0, 28, 1920, 1052 }, { 0, 0 }, 1.0, 72.0),
            makeDisplay(false, { -1280, -200, 1280, 800 }, { -1280, -200, 1280, 800 }, { -2560, -400 }, 2.0, 144.0) },
          "Product\n"
          "  ID                          : korvane\n"
          "  Name                        : KORVANE 8-bit\n"
          "  Manufacturer                : Tessor Audio\n"
          "  Version                     : 1.0.1f1\n"
          "\n"
          "Runtime\n"
          "  Is Audio Plug-in Client     : Yes\n"
          "  Wrapper Type                : VST3\n"
          "  Host Description            : Unknown\n"
          "\n"
          "Displays\n"
          "  Display #0\n"
          "    Is Main                   : Yes\n"
          "    Total Area                : 0 0 1920 1080\n"
          "    User Area                 : 0 28 1920 1052\n"
          "    Physical Top Left         : 0, 0\n"
          "    Scale                     : 1\n"
          "    DPI                       : 72\n"
          "  Display #1\n"
          "    Is Main                   : No\n"
          "    Total Area                : -1280 -200 1280 800\n"
          "    User Area                 : -1280 -200 1280 800\n"
          "    Physical Top Left         : -2560, -400\n"
          "    Scale                     : 2\n"
          "    DPI                       : 144\n" },
        { "no display, no identity, not a plug-in client",
          blankIdentity(),
          {},
          "Product\n"
          "  ID                          : \n"
          "  Name                        : \n"
          "  Manufacturer                : \n"
          "  Version                     : \n"
          "\n"
          "Runtime\n"
          "  Is Audio Plug-in Client     : No\n"
          "  Wrapper Type                : N/A\n"
          "  Host Description            : Unknown\n"
          "\n"
          "Displays\n" },
        { "fractional numbers in JUCE's default text (six significant digits, no trailing zeros)",
          shippedIdentity(),
          { makeDisplay(true, { 0, 0, 2560, 1440 }, { 0, 0, 2560, 1440 }, { 0, 0 }, 1.25, 110.123456789),
            makeDisplay(true, { 2560, 0, 1000, 700 }, { 2560, 0, 1000, 700 }, { 3200, 0 }, 1.0 / 3.0, 96.5) },
          "Product\n"
          "  ID                          : korvane\n"
          "  Name                        : KORVANE 8-bit\n"
          "  Manufacturer                : Tessor Audio\n"
          "  Version                     : 1.0.1f1\n"
          "\n"
          "Runtime\n"
          "  Is Audio Plug-in Client     : Yes\n"
          "  Wrapper Type                : VST3\n"
          "  Host Description            : Unknown\n"
          "\n"
          "Displays\n"
          "  Display #0\n"
          "    Is Main                   : Yes\n"
          "    Total Area                : 0 0 2560 1440\n"
          "    User Area                 : 0 0 2560 1440\n"
          "    Physical Top Left         : 0, 0\n"
          "    Scale                     : 1.25\n"
          "    DPI                       : 110.123\n"
          "  Display #1\n"
          "    Is Main                   : Yes\n"
          "    Total Area                : 2560 0 1000 700\n"
          "    User Area                 : 2560 0 1000 700\n"
          "    Physical Top Left         : 3200, 0\n"
          "    Scale                     : 0.333333\n"
          "    DPI                       : 96.5\n" },
        { "non-ASCII and long values are neither filled nor cut",
          wideIdentity(),
          {},
          "Product\n"
          "  ID                          : korvane\n"
          "  Name                        : Long name Long name Long name Long name Long name Long name Long name "
          "Long name \n"
          "  Manufacturer                : T\xc3\xabss\xc3\xb6r \xc3\x84udio \xe2\x80\x93 \xc3\x9cn\xc3\xaf"
          "code\n"
          "  Version                     : 1.0.1f1\n"
          "\n"
          "Runtime\n"
          "  Is Audio Plug-in Client     : Yes\n"
          "  Wrapper Type                : LV2\n"
          "  Host Description            : Bitwig Studio\n"
          "\n"
          "Displays\n" },
    };

    for (const auto& c : cases)
    {
        // format takes the display list as an argument instead of asking JUCE for it, which lets
        // these texts be exact.
        const auto text = c.report.format(c.displays);
        EXPECT_EQ(text.toStdString(), std::string(c.expected)) << c.name;
    }
}

TEST(SystemReport, EntryFillsTheKeyFieldByCharacters)
{
    struct EntryCase
    {
        int level;
        juce::String key, value;
        const char* expected;
    };
    // The indent is two spaces per level and a negative level counts as zero; indent plus key is
    // padded with spaces to 30 characters before ": ". A key that fills or passes that width, like
    // 2 + 28 or 4 + 40 characters, is followed directly by ": " and not cut.
    const std::vector<EntryCase> entries {
        { 0, "Top", "v", "Top                           : v" },
        { -3, "Negative", "v", "Negative                      : v" },
        { 3, "Deep", "", "      Deep                    : " },
        // Five characters in seven bytes: filled as five.
        { 1, juce::String::fromUTF8("Gr\xc3\xb6\xc3\x9f" "e"), "x",
          "  Gr\xc3\xb6\xc3\x9f" "e                       : x" },
        { 1, juce::String::repeatedString("k", 28), "exactly full", "  kkkkkkkkkkkkkkkkkkkkkkkkkkkk: exactly full" },
        { 2, juce::String::repeatedString("k", 40), "longer, not cut",
          "    kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk: longer, not cut" },
    };
    for (const auto& e : entries)
        EXPECT_EQ(SystemReport::entryLine(e.level, e.key, e.value).toStdString(), std::string(e.expected)) << e.key;
}

TEST(SystemReport, WrapperTypeIsNamedByJucesEnumerator)
{
    using P = juce::AudioProcessor;
    // Each enumerator is named by its value; values cast from 9 and -1 give N/A, just as
    // wrapperType_Undefined does.
    const std::vector<std::pair<P::WrapperType, const char*>> names {
        { P::wrapperType_Undefined, "N/A" },
        { P::wrapperType_VST, "VST" },
        { P::wrapperType_VST3, "VST3" },
        { P::wrapperType_AudioUnit, "Audio Unit" },
        { P::wrapperType_AudioUnitv3, "Audio Unit v3" },
        // Indexing the nine names by position would call these "RTAS", "AAX", "Standalone", "Unity".
        { P::wrapperType_AAX, "AAX" },
        { P::wrapperType_Standalone, "Standalone" },
        { P::wrapperType_Unity, "Unity" },
        { P::wrapperType_LV2, "LV2" },
        { static_cast<P::WrapperType>(9), "N/A" },
        { static_cast<P::WrapperType>(-1), "N/A" },
    };
    for (const auto& [type, name] : names)
        EXPECT_EQ(SystemReport::wrapperTypeName(type).toStdString(), std::string(name)) << "wrapper type " << (int) type;
}

namespace
{
// JUCE's VST3 client makes its processor through createPluginFilterOfType, which leaves the
// process-wide wrapper type of the plug-in client set; put it back for the tests after this one.
struct MadeAsTheVst3ClientMakesIt
{
    // JUCE's own factory is called with the VST3 type, so the processor's wrapperType is set as
    // the VST3 client sets it.
    MadeAsTheVst3ClientMakesIt() : processor(juce::createPluginFilterOfType(juce::AudioProcessor::wrapperType_VST3)) {}
    ~MadeAsTheVst3ClientMakesIt()
    {
        // The processor is destroyed first, while the process-wide wrapper type still reads VST3,
        // and only then is the old value put back.
        processor.reset();
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = previous;
    }
    // Declared before processor, so it is initialised first and captures the wrapper type before
    // the factory call in the constructor changes it.
    const juce::AudioProcessor::WrapperType previous = juce::PluginHostType::jucePlugInClientCurrentWrapperType;
    std::unique_ptr<juce::AudioProcessor> processor;
};

// Every piece between line feeds, the empty one after the last line feed included.
juce::StringArray linesOf(const juce::String& text)
{
    juce::StringArray lines;
    auto rest = text;
    // For "a\nb\n" this gives "a", "b" and "", so a text ending in one line feed has an empty last
    // piece.
    for (auto at = rest.indexOfChar('\n'); at >= 0; at = rest.indexOfChar('\n'))
    {
        lines.add(rest.substring(0, at));
        rest = rest.substring(at + 1);
    }
    lines.add(rest);
    return lines;
}
} // namespace

TEST(SystemReport, ProcessorMadeAsTheVst3ClientMakesItReportsVst3)
{
    const MadeAsTheVst3ClientMakesIt made;
    auto* board = dynamic_cast<Motherboard*>(made.processor.get());
    ASSERT_NE(board, nullptr);
    // The factory has set the processor's own wrapperType, and the report's Wrapper Type line must
    // follow it.
    ASSERT_EQ(board->wrapperType, juce::AudioProcessor::wrapperType_VST3);

    const auto text = board->getSystemStats();
    // The expectation reads JUCE's current display list itself, so it follows whatever machine
    // runs the test, including one with no display.
    const auto displays = juce::Desktop::getInstance().getDisplays().displays;
    const auto expectedStart = "Product\n"
                               "  ID                          : korvane\n"
                               "  Name                        : KORVANE 8-bit DAC Decimator\n"
                               "  Manufacturer                : Tessor Audio\n"
                               "  Version                     : 1.0.1f1\n"
                               "\n"
                               "Runtime\n"
                               "  Is Audio Plug-in Client     : Yes\n"
                               "  Wrapper Type                : VST3\n"
                               // A test executable is no host JUCE knows.
                               "  Host Description            : Unknown\n"
                               "\n"
                               "Displays\n";
    ASSERT_TRUE(text.startsWith(expectedStart)) << text;
    // The report ends in exactly one line feed, with no blank line after the last display.
    EXPECT_TRUE(text.endsWith("\n") && !text.endsWith("\n\n")) << text;

    // The displays are JUCE's current ones, in JUCE's order (none at all without a display).
    const auto lines = linesOf(text.fromFirstOccurrenceOf("Displays\n", false, false));
    // After the heading come seven lines per display plus the empty piece after the final line
    // feed, so two displays give 15 pieces and none gives 1.
    ASSERT_EQ(lines.size(), displays.size() * 7 + 1) << text;
    for (int n = 0; n < displays.size(); ++n)
    {
        // The first line of each block is its heading and the third its total area, in JUCE's own
        // Rectangle text.
        EXPECT_EQ(lines[n * 7], "  Display #" + juce::String(n));
        EXPECT_TRUE(lines[n * 7 + 2].endsWith(": " + displays[n].totalArea.toString())) << lines[n * 7 + 2];
    }
}

TEST(SystemReport, ProcessorMadeOutsideAWrapperReportsNoWrapperAndItsOwnIdentity)
{
    // The device is built from machine XML that gives a long name, a product id and a manufacturer
    // but no version, and the report takes its identity from those attributes.
    coretest::Device device(R"(<machine long-name="Fixture" product-id="fixture-id" manufacturer="Maker"/>)");
    const auto lines = linesOf(device->getSystemStats());
    // Twelve pieces are needed to reach the Displays heading: the Product heading, four entries, a
    // blank line, the Runtime heading, three entries, a blank line, then "Displays".
    ASSERT_GE(lines.size(), 12);
    EXPECT_EQ(lines[1], "  ID                          : fixture-id");
    EXPECT_EQ(lines[2], "  Name                        : Fixture");
    EXPECT_EQ(lines[3], "  Manufacturer                : Maker");
    EXPECT_EQ(lines[4], "  Version                     : ");
    // Made outside any wrapper, the processor reports its wrapper type as N/A, as
    // wrapperType_Undefined is named.
    EXPECT_EQ(lines[8], "  Wrapper Type                : N/A");
}
