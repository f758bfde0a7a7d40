/*
 * Tests what happens when the script asks for a design that cannot open. Each case checks which
 * design the editor falls back to, or that it opens empty at the fallback size when none can be
 * shown. Further cases check that the fallback leaves the stored settings as they were and that
 * the root panel's size is kept within bounds. Each case builds a section, opens a `Device` and
 * checks the opened design's name, the editor's size and components, or a settings file under the
 * test's home folder.
 */
#include "ControllerFixture.h"

#include "EditorLimits.h"
#include "IDs.h"

namespace controllertest
{
namespace
{
// Assumes a design opened; the cases with nothing to show do not call it.
juce::String openDesignName(const Controller& editor)
{
    return editor.designContext->design[IDs::Name].toString();
}

TEST_F(ControllerTest, ANameThatOpensNothingFallsBackToDefaultThenTheFirstShowableDesign)
{
    const auto askFor = [](const char* name) {
        return juce::String("function getDefaultDesign() return '") + name + "' end";
    };
    struct Case
    {
        juce::String section;
        const char* opened;
    };
    const auto withoutAudioPluginDefault =
        fixtureControllerSection(askFor("nope"))
            .replace(R"(<design name="default" type="audio-plugin">)", R"(<design name="other" type="audio-plugin">)");
    // In order, the cases cover an unknown name, an empty name and a name differing only in case,
    // then a design that has no panel. After those come an earlier audio-plugin design that still
    // loses to "default", a section with no audio-plugin "default", where the first showable
    // design wins, and one whose "default" has only a label named root, where "rack" opens.
    const Case cases[] = {
        { fixtureControllerSection(askFor("nope")), "default" },
        { fixtureControllerSection(askFor("")), "default" },
        { fixtureControllerSection(askFor("Rack")), "default" }, // names compare exactly
        // A design without a panel cannot be shown.
        { fixtureControllerSection(askFor("bare")).replace("</controller>", "<design name=\"bare\" type=\"audio-plugin\"><label/></design></controller>"),
          "default" },
        // "default" before the first audio-plugin design.
        { fixtureControllerSection(askFor("nope")).replace(R"(<design name="default" type="audio-plugin">)",
                                                           R"(<design name="early" type="audio-plugin"><panel name="root" width="9" height="9"/></design>
    <design name="default" type="audio-plugin">)"),
          "default" },
        { withoutAudioPluginDefault, "other" },
        { "<controller lua=\"" + xmlAttribute(askFor("nope")) + R"(">
             <design name="default" type="rack-extension"><panel name="root" width="33" height="44"/></design>
             <design name="default" type="audio-plugin"><label name="root"/></design>
             <design name="rack" type="audio-plugin"><panel name="root" width="754" height="300"/></design>
           </controller>)",
          "rack" },
    };
    for (const auto& c : cases)
    {
        Device device(machineDocument(c.section));
        auto& editor = device.open();
        EXPECT_EQ(openDesignName(editor), c.opened) << c.section;
        EXPECT_GT(editor.panels.size(), 0);
        EXPECT_TRUE(editor.isTimerRunning());
    }
}

TEST_F(ControllerTest, WithNothingToShowTheEditorIsEmptyOfTheFallbackSizeAndIdle)
{
    // An empty section, an empty controller, a rack-extension design only, and an audio-plugin
    // design with no panel: none has anything to show.
    const juce::String sections[] = {
        "",
        "<controller/>",
        R"(<controller><design name="default" type="rack-extension"><panel name="root" width="9" height="9"/></design></controller>)",
        R"(<controller><design name="default" type="audio-plugin"/></controller>)",
    };
    for (const auto& section : sections)
    {
        Device device(machineDocument(section));
        auto& editor = device.open();
        EXPECT_EQ(editor.getWidth(), EditorLimits::fallbackEditorWidth) << section;
        EXPECT_EQ(editor.getHeight(), EditorLimits::fallbackEditorHeight) << section;
        EXPECT_EQ(editor.getNumChildComponents(), 0) << section;
        EXPECT_TRUE(editor.panels.isEmpty());
        EXPECT_TRUE(editor.sliderAttachments.isEmpty());
        EXPECT_TRUE(editor.meterBindings.isEmpty());
        // With no design open, the timer never starts.
        EXPECT_FALSE(editor.isTimerRunning()) << section;

        // Scripts find no panel, and painting still works.
        editor.runLuaCode("showPanel('root') hidePanel('root') setToggled('root.mono', true)");
        const auto snapshot = editor.createComponentSnapshot(editor.getLocalBounds());
        EXPECT_EQ(snapshot.getPixelAt(10, 10).getARGB(), 0xff000000u);
    }
}

TEST_F(ControllerTest, TheFallbackNeverRewritesTheStoredDesign)
{
    // The script asks for whatever design name the settings store holds, which here is a name no
    // design has.
    const auto section = fixtureControllerSection(
        "function getDefaultDesign() return Settings.getStringValue('design', 'default') end");
    // The folder and file names come from the default manufacturer and product id of
    // `machineDocument`, under the test's HOME.
    const auto file = environment.home().getChildFile("Fixture Maker/fixture.settings");
    file.getParentDirectory().createDirectory();
    file.replaceWithText(R"(<PROPERTIES><VALUE name="design" val="stale"/><VALUE name="other" val="1"/></PROPERTIES>)");
    const auto before = file.loadFileAsString();
    {
        Device device(machineDocument(section));
        EXPECT_EQ(openDesignName(device.open()), "default");
    }
    // Opening "default" in place of "stale" must leave both stored values, byte for byte.
    EXPECT_EQ(file.loadFileAsString(), before);
}

TEST_F(ControllerTest, TheEditorTakesItsRootPanelsSizeWithinBounds)
{
    struct Case
    {
        const char* width;
        const char* height;
        int editorWidth;
        int editorHeight;
    };
    const int fallbackWidth = EditorLimits::fallbackEditorWidth, fallbackHeight = EditorLimits::fallbackEditorHeight;
    const int top = EditorLimits::maxEditorSide;
    // Fractions are dropped, so 300.9 gives 300. A side that is zero, negative, empty or not a
    // number makes both sides fall back together. A side that is too large is clamped to the limit
    // on its own, while the other side keeps its value.
    const Case cases[] = {
        { "300", "200", 300, 200 },
        { "300.9", "200.9", 300, 200 },
        { "0", "200", fallbackWidth, fallbackHeight },
        { "300", "0", fallbackWidth, fallbackHeight },
        { "-5", "200", fallbackWidth, fallbackHeight },
        { "", "", fallbackWidth, fallbackHeight },
        { "wide", "200", fallbackWidth, fallbackHeight },
        { "2147483647", "200", top, 200 },
        { "300", "2147483647", 300, top },
        { "99999", "99999", top, top },
        { "2048", "2049", top, top },
    };
    for (const auto& c : cases)
    {
        const auto section = fixtureControllerSection().replace(
            R"(<panel name="root" width="250" height="438.5">)",
            juce::String("<panel name=\"root\" width=\"") + c.width + "\" height=\"" + c.height + "\">");
        Device device(machineDocument(section));
        auto& editor = device.open();
        EXPECT_EQ(editor.getWidth(), c.editorWidth) << c.width << " x " << c.height;
        EXPECT_EQ(editor.getHeight(), c.editorHeight) << c.width << " x " << c.height;
        EXPECT_TRUE(editor.isTimerRunning()); // a design is open all the same
    }
}
} // namespace
} // namespace controllertest
