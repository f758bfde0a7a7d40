/*
 * Tests the globals that an editor with a controller puts into its Lua states: thirteen controller
 * functions and the seven functions of the Settings table. It covers what toBase64 and the report
 * and panel functions return or change, the button path functions, and the density and zoom
 * functions. DisplayScale is tested directly, since headless runs have no display. The other tests
 * drive an opened fixture editor through runLuaCode and read results back with luaText and luaInt.
 */
#include "ControllerFixture.h"

#include "ComponentBasedWidget.h"
#include "ContainerBasedWidget.h"
#include "DisplayScale.h"
#include "IDs.h"
#include "StdoutCapture.h"

#include <cmath>
#include <limits>

namespace controllertest
{
namespace
{
const char* const controllerFunctions[] = { "openUrl",   "toBase64",   "getSystemStats", "getOperatingSystemName",
                                            "showPanel", "hidePanel",  "getDPI",
                                            "getScaling", "setScaling", "switchDesign",
                                            "setToggled", "setRadio",   "setToggable" };
const char* const settingsFunctions[] = { "getDoubleValue", "setDoubleValue", "getIntValue",   "setIntValue",
                                          "getStringValue", "setStringValue", "saveIfNeeded" };

// Builds one space-separated Lua type per name. The Settings names are guarded by a table test, so
// a missing or non-table Settings yields "false" instead of a Lua error, and the word count stays
// the same.
juce::String typesOf(Lua& owner)
{
    juce::String types;
    for (const auto* name : controllerFunctions)
        types << luaText(owner, juce::String("type(") + name + ")") << " ";
    for (const auto* name : settingsFunctions)
        types << luaText(owner, juce::String("type(Settings) == 'table' and type(Settings.") + name + ")") << " ";
    return types.trimEnd();
}

juce::String repeated(const char* word, int times)
{
    juce::StringArray words;
    for (int i = 0; i < times; ++i)
        words.add(word);
    return words.joinIntoString(" ");
}

// Thirteen plus seven, so a fully bridged state answers "function" twenty times.
constexpr int functionCount = static_cast<int>(std::size(controllerFunctions) + std::size(settingsFunctions));

TEST_F(ControllerTest, EditorAndWidgetStatesWithAControllerGetTheFunctionsOthersDoNot)
{
    Device device(machineDocument(fixtureControllerSection()));
    auto& editor = device.open();
    EXPECT_EQ(typesOf(editor), repeated("function", functionCount));
    for (const auto* path : { "root", "root.prescaler", "root.mono", "root.caption", "root.open", "settings.box" })
    {
        auto* widget = widgetAt<ValueTreeWidget>(editor, path);
        ASSERT_NE(widget, nullptr) << path;
        EXPECT_EQ(typesOf(*widget), repeated("function", functionCount)) << path;
    }

    // A widget made on its own from a placeholder tree, outside any editor, must see neither the
    // panel functions nor Settings.
    ComponentBasedWidget loose(&device.assets, juce::ValueTree(IDs::Placeholder), nullptr, nullptr, "loose");
    EXPECT_EQ(luaText(loose, "type(showPanel)"), "nil");
    EXPECT_EQ(luaText(loose, "type(Settings)"), "nil");
}

TEST_F(ControllerTest, RegistrationKeepsTheOtherFieldsOfAnExistingSettingsTable)
{
    Device device(machineDocument(fixtureControllerSection()));
    auto& editor = device.open();

    // A separate Lua state is primed with a Settings table holding another field and with a
    // showPanel string. Bridging must add the seven Settings functions without dropping keep, and
    // must overwrite the string with a function.
    Lua other;
    other.runLuaCode("Settings = { keep = 'kept' }\nshowPanel = 'replaced'");
    editor.bridgeToLua(other.luaState);
    EXPECT_EQ(luaText(other, "Settings.keep"), "kept");
    EXPECT_EQ(typesOf(other), repeated("function", functionCount));

    // Not a table: reported, and the globals are there all the same.
    Lua odd;
    odd.runLuaCode("Settings = 5");
    // Stdout is captured because the non-table Settings is reported there as an error line.
    const auto output = capturedStdout([&] { editor.bridgeToLua(odd.luaState); });
    EXPECT_NE(output.find("Orva: ERROR: "), std::string::npos);
    EXPECT_EQ(luaText(odd, "type(switchDesign)"), "function");
}

TEST_F(ControllerTest, ToBase64EncodesTheBytesUpToTheFirstZero)
{
    Device device(machineDocument(fixtureControllerSection()));
    auto& editor = device.open();
    // Encoding stops at the first zero byte, so 'ab\0cd' gives the same as 'ab'. A number is
    // encoded as its text, so 12 becomes the bytes of "12". Nil and a table give the empty string,
    // two UTF-8 bytes stay two bytes, and the last case produces both '+' and '/'.
    const std::pair<const char*, const char*> cases[] = {
        { "''", "" },          { "'abc'", "YWJj" },     { "'a'", "YQ==" },        { "'ab'", "YWI=" },
        { "'ab\\0cd'", "YWI=" }, { "12", "MTI=" },       { "nil", "" },            { "{}", "" },
        { "'\\xc3\\xa9'", "w6k=" }, { "'>>>\\63\\63\\63'", "Pj4+Pz8/" },
    };
    for (const auto& [argument, expected] : cases)
        EXPECT_EQ(luaText(editor, juce::String("toBase64(") + argument + ")"), expected) << argument;
}

TEST_F(ControllerTest, ScriptsReadTheReportOfTheEditorsProcessorAndTheSystemsName)
{
    // A non-ASCII maker name proves that the report crosses into Lua and back as UTF-8 without
    // loss.
    const auto maker = juce::String::fromUTF8("Fixture M\xc3\xa4ker");
    Device device(machineDocument(fixtureControllerSection(), "fixture", maker));
    auto& editor = device.open();
    const auto report = luaText(editor, "getSystemStats()");
    EXPECT_EQ(report, device.board->getSystemStats());
    EXPECT_TRUE(report.contains(maker)); // UTF-8 both ways
    EXPECT_EQ(luaText(editor, "getOperatingSystemName()"), juce::SystemStats::getOperatingSystemName());
    EXPECT_TRUE(luaText(editor, "getOperatingSystemName()").contains("Linux"));
}

TEST_F(ControllerTest, ShowAndHidePanelActOnTheFirstPanelOfThatNameOnly)
{
    Device device(machineDocument(fixtureControllerSection()));
    auto& editor = device.open();
    auto& root = *editor.panels[0];
    auto& settings = *editor.panels[1];

    // Showing a panel only sets it visible: the root stays visible underneath, and child index 1
    // is still the settings panel.
    editor.runLuaCode("showPanel('settings')");
    EXPECT_TRUE(settings.isVisible());
    EXPECT_TRUE(root.isVisible());
    EXPECT_EQ(editor.getChildComponent(1), &settings); // the stacking order stays
    editor.runLuaCode("hidePanel('root')");
    EXPECT_FALSE(root.isVisible());

    // Panel names match exactly and case-sensitively. An unknown name, a missing argument or a
    // number changes no panel.
    for (const auto* call : { "showPanel('nope')", "hidePanel('Settings')", "showPanel()", "hidePanel(12)" })
    {
        editor.runLuaCode(call);
        EXPECT_FALSE(root.isVisible()) << call;
        EXPECT_TRUE(settings.isVisible()) << call;
    }
}

TEST_F(ControllerTest, PathFunctionsReachButtonWidgetsWithoutNotifyingAnyone)
{
    // Gives the box an onClick script that sets a global, so the check after pump shows that none
    // of the setters below fired a click.
    const auto section = fixtureControllerSection().replace(R"(<toggle-button name="box" width="30" height="20"/>)",
                                                            R"(<toggle-button name="box" width="30" height="20" lua="function onClick() clicked = true end"/>)");
    Device device(machineDocument(section));
    auto& editor = device.open();
    auto* box = widgetAt<juce::Button>(editor, "settings.box");
    ASSERT_NE(box, nullptr);

    editor.runLuaCode("setToggled('settings.box', 1)");
    EXPECT_TRUE(box->getToggleState());
    editor.runLuaCode("setRadio('settings.box', 3.5)"); // rounded half away from zero
    EXPECT_EQ(box->getRadioGroupId(), 4);
    editor.runLuaCode("setToggable('settings.box')");
    EXPECT_FALSE(box->getClickingTogglesState());
    editor.runLuaCode("setToggable('settings.box', 0)"); // every number is true
    EXPECT_TRUE(box->getClickingTogglesState());
    // Lets any asynchronous click notification run before clicked is read.
    pump();
    EXPECT_EQ(luaText(*widgetAt<ValueTreeWidget>(editor, "settings.box"), "tostring(clicked)"), "nil");

    // Paths that reach no button change nothing and fail nothing.
    for (const auto* call : { "setToggled('settings.nope', false)", "setRadio('settings.scaling_label', 2)",
                              "setToggled('nope.box', false)", "setToggable('settings', false)" })
    {
        // Silence on stdout and untouched state both show that a bad path is ignored rather than
        // reported.
        EXPECT_EQ(capturedStdout([&] { editor.runLuaCode(call); }), "") << call;
        EXPECT_TRUE(box->getToggleState()) << call;
        EXPECT_TRUE(box->getClickingTogglesState()) << call;
    }
}

TEST(DisplayScale, DensityOfTheMainDisplayElseTheFirstElse96)
{
    const auto display = [](bool isMain, double dpi) {
        juce::Displays::Display d;
        d.isMain = isMain;
        d.dpi = dpi;
        return d;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        juce::Array<juce::Displays::Display> displays;
        int dpi;
        double scaling;
    };
    // The density is the main display's dpi truncated toward zero, else the first display's, else
    // 96 when there is no display or the value is NaN or huge. Scaling is that integer divided by
    // 72 with integer division, so 71 gives 0, 215 gives 2 and 216 gives 3.
    const Case cases[] = {
        { {}, 96, 1.0 },
        { { display(false, 110.0), display(true, 144.0) }, 144, 2.0 },
        { { display(false, 110.0), display(false, 144.0) }, 110, 1.0 },
        { { display(true, 71.9) }, 71, 0.0 },
        { { display(true, 215.9) }, 215, 2.0 },
        { { display(true, 216.0) }, 216, 3.0 },
        { { display(true, nan) }, 96, 1.0 },
        { { display(true, 1e300) }, 96, 1.0 },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(DisplayScale::dotsPerInch(c.displays), c.dpi) << c.displays.size();
        EXPECT_EQ(DisplayScale::scalingFor(DisplayScale::dotsPerInch(c.displays)), c.scaling) << c.dpi;
    }
}

TEST_F(ControllerTest, DensityAndScalingReachScriptsAsAnIntegerAndAFloat)
{
    Device device(machineDocument(fixtureControllerSection()));
    auto& editor = device.open();
    const int dpi = luaInt(editor, "getDPI()");
    EXPECT_GT(dpi, 0); // headless there is no display at all: 96
    EXPECT_EQ(luaText(editor, "math.type(getDPI())"), "integer");
    EXPECT_EQ(luaText(editor, "math.type(getScaling())"), "float");
    // At 96 dpi, as when headless, 96 // 72 is 1, and the comparison checks the float against that
    // integer.
    EXPECT_EQ(luaText(editor, "tostring(getScaling() == getDPI() // 72)"), "true");

    editor.runLuaCode("setScaling(1.5)");
    EXPECT_EQ(juce::Desktop::getInstance().getGlobalScaleFactor(), 1.5f);
    EXPECT_EQ(luaText(editor, "tostring(getScaling() == getDPI() // 72)"), "true"); // the display's, not the zoom
}

TEST_F(ControllerTest, SetScalingIgnoresFactorsThatAreNotFiniteOrOutsideTheLeastAndTopZoom)
{
    Device device(machineDocument(fixtureControllerSection()));
    auto& editor = device.open();
    auto& desktop = juce::Desktop::getInstance();
    // Starting from 1 lets each rejected call be seen as leaving the factor at exactly 1.
    desktop.setGlobalScaleFactor(1.0f);

    // Rejected here are zero, negatives, NaN, infinities, text, nil, tiny values up to 0.2499, and
    // anything above 4 such as 4.5. The accepted bounds, 0.25 and 4, are tested below.
    for (const auto* factor : { "0", "-1", "0/0", "math.huge", "-math.huge", "1e9", "4.5", "'nan'", "'inf'", "nil",
                                "1.4e-45", "1e-40", "1e-38", "1e-30", "0.001", "0.05", "0.2499" })
    {
        editor.runLuaCode(juce::String("setScaling(") + factor + ")");
        EXPECT_EQ(desktop.getGlobalScaleFactor(), 1.0f) << factor;
    }
    // A damaged settings file hands the stored text to the script as a number.
    for (const auto* stored : { "nan", "inf", "-inf", "0", "1e9", "1e-38", "1e-40", "1.4e-45", "0.001", "0.05" })
    {
        // The text is stored as it is and then read as a double, so the same bounds must hold for
        // whatever a settings file yields.
        editor.runLuaCode(juce::String("Settings.setStringValue('scaling', '") + stored + "')\n"
                          + "setScaling(Settings.getDoubleValue('scaling', 1.0))");
        EXPECT_EQ(desktop.getGlobalScaleFactor(), 1.0f) << stored;
    }
    for (const auto factor : { 1.25f, 2.0f, 4.0f, 0.5f, 0.25f })
    {
        editor.runLuaCode("setScaling(" + juce::String(factor) + ")");
        EXPECT_EQ(desktop.getGlobalScaleFactor(), factor);
    }
}
} // namespace
} // namespace controllertest
