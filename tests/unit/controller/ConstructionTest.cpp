/*
 * Tests that opening the editor through a `Device` picks the design the controller script asks for
 * and shows only its root panel. They also check which widgets are bound and how the asset density
 * is chosen from the script's answer. Other cases cover script failures and what painting leaves
 * on screen. Most cases build a machine document from `fixtureControllerSection` with a small
 * edit, open the editor, and inspect its panels, attachments, size or a component snapshot.
 */
#include "ControllerFixture.h"

#include "ContainerBasedWidget.h"
#include "IDs.h"
#include "OutputCount.h"
#include "StdoutCapture.h"

namespace controllertest
{
namespace
{
// Reports "(none)" when no design opened, so a failing expectation prints a name instead of
// dereferencing null.
juce::String designName(const Controller& editor)
{
    return editor.designContext == nullptr ? "(none)" : editor.designContext->design[IDs::Name].toString();
}

juce::String designType(const Controller& editor)
{
    return editor.designContext == nullptr ? "(none)" : editor.designContext->design[IDs::Type].toString();
}

TEST_F(ControllerTest, OpensTheAudioPluginDesignItsScriptNamesWithOnlyTheRootShown)
{
    Device device(machineDocument(fixtureControllerSection()));
    auto& editor = device.open();

    // The script asked for "default", and two designs share that name; the type check below tells
    // which one opened.
    EXPECT_EQ(designName(editor), "default");
    EXPECT_EQ(designType(editor), "audio-plugin"); // not the rack-extension "default" before it
    EXPECT_EQ(editor.requestedDesign, "default");
    EXPECT_EQ(editor.getWidth(), 250);
    EXPECT_EQ(editor.getHeight(), 438); // "438.5" truncated

    // The design holds one panel and one container, and both become panels in document order.
    ASSERT_EQ(editor.panels.size(), 2);
    EXPECT_EQ(editor.panels[0]->getName(), "root");
    EXPECT_EQ(editor.panels[1]->getName(), "settings");
    EXPECT_TRUE(editor.panels[0]->isVisible());
    EXPECT_FALSE(editor.panels[1]->isVisible());
    EXPECT_EQ(editor.getNumChildComponents(), 2);
    EXPECT_EQ(editor.getChildComponent(1), editor.panels[1]); // later panels in front

    // 72 is what the fixture script's getDefaultDensity returns.
    EXPECT_EQ(device.assets.density, 72);
    // The fixture's onDesignReady counts each design it sees open; one open must call it exactly
    // once.
    EXPECT_EQ(luaInt(editor, "designsOpened"), 1);
    EXPECT_TRUE(editor.isTimerRunning());
    EXPECT_EQ(&juce::Desktop::getInstance().getDefaultLookAndFeel(), editor.lookAndFeel.get());
    EXPECT_TRUE(editor.machine == device.board->machine); // the same tree object, not a copy
}

TEST_F(ControllerTest, BindsOnlyTheRootPanelsWidgetsAParameterWinningOverAMeterOfTheSameName)
{
    Device device(machineDocument(fixtureControllerSection()));
    auto& editor = device.open();

    // Only root-panel widgets are bound: the settings container's "100" knob does not count, and
    // neither does the knob "loose", which names no value.
    ASSERT_EQ(editor.sliderAttachments.size(), 2); // prescaler and mix
    // The meterButton toggle names the left_meter real-time value, not a parameter, so it gets no
    // button attachment.
    ASSERT_EQ(editor.buttonAttachments.size(), 1); // mono
    ASSERT_EQ(editor.meterBindings.size(), 2);     // left and right, in document order
    EXPECT_EQ(editor.meterBindings[0]->slider, widgetAt<juce::Slider>(editor, "root.left"));
    EXPECT_EQ(editor.meterBindings[0]->id, "left_meter");
    EXPECT_EQ(editor.meterBindings[1]->slider, widgetAt<juce::Slider>(editor, "root.right"));
    EXPECT_EQ(editor.meterBindings[1]->id, "right_meter");
    // Every meter slider is ranged 0 to 1 whatever its value's own range.
    for (auto* binding : editor.meterBindings)
        EXPECT_EQ(binding->slider->getRange(), juce::Range<double>(0.0, 1.0));

    // "mix" names the dry_wet parameter and the dry_wet meter: it follows the parameter.
    auto* mix = widgetAt<juce::Slider>(editor, "root.mix");
    auto* dryWet = device.board->parameters.getParameter("dry_wet");
    ASSERT_NE(mix, nullptr);
    ASSERT_NE(dryWet, nullptr);
    // This call is on the message thread and there is no pump, so the slider must follow at once.
    dryWet->setValueNotifyingHost(0.25f);
    EXPECT_DOUBLE_EQ(mix->getValue(), dryWet->convertFrom0to1(0.25f));
}

TEST_F(ControllerTest, RunsTheScriptsInOrderAndOpensWhatGetDefaultDesignAnswers)
{
    struct Case
    {
        const char* lua;
        const char* requested;
        const char* opened;
        int width;
    };
    // Each case gives the script, the name getDefaultDesign should be recorded as asking for, the
    // panel expected to open, and its width.
    const Case cases[] = {
        // onInit runs before getDefaultDesign is asked; the settings store is there for it.
        { "function onInit() Settings.setStringValue('d', 'rack') end\n"
          "function getDefaultDesign() return Settings.getStringValue('d', '') end",
          "rack", "rack", 754 },
        { "function getDefaultDesign() return 5 end", "5", "five", 55 },
        { "function getDefaultDesign() return {} end", "", "default", 250 },
        // Designs under a second controller element are never looked at.
        { "function getDefaultDesign() return 'second' end", "second", "default", 250 },
    };
    for (const auto& c : cases)
    {
        // Adds the "5" design at the end of the first controller element, and a second controller
        // element holding a design named "second".
        const auto section = fixtureControllerSection(c.lua).replace(
            "</controller>", R"(<design name="5" type="audio-plugin"><panel name="five" width="55" height="5"/></design>
</controller>
<controller><design name="second" type="audio-plugin"><panel name="root" width="66" height="6"/></design></controller>)");
        Device device(machineDocument(section));
        auto& editor = device.open();
        EXPECT_EQ(editor.requestedDesign, c.requested) << c.lua;
        // The design named "5" is reported by its panel's name "five" so the table can say which
        // panel is expected.
        const auto opened = designName(editor) == "5" ? juce::String("five") : designName(editor);
        EXPECT_EQ(opened, c.opened) << c.lua;
        EXPECT_EQ(editor.getWidth(), c.width) << c.lua;
    }
}

TEST_F(ControllerTest, TakesTheAssetDensityFromTheScriptBeforeTheDesignLoadsItsStrips)
{
    struct Case
    {
        const char* answer;
        int density;
        int knobImageHeight; // the 72 dpi strip is 40 high, the 144 dpi one 80
    };
    // The answer is rounded: 143.5 gives 144, and -2.5 gives -3. A quoted number is read as a
    // number, while other text gives 0. A density with no strip on disk loads no image, so the
    // image height is 0.
    const Case cases[] = {
        { "72", 72, 40 }, { "143.5", 144, 80 }, { "'144'", 144, 80 }, { "-2.5", -3, 0 }, { "'many'", 0, 0 },
    };
    for (const auto& c : cases)
    {
        // The knob's src "knob.png" resolves to the strip for the density, knob_72dpi.png or
        // knob_144dpi.png, so the image height shows which density was used.
        const auto section = fixtureControllerSection(juce::String("function getDefaultDensity() return ") + c.answer
                                                      + " end")
                                 .replace(R"(name="prescaler" value="dac_prescaler")",
                                          R"(name="prescaler" value="dac_prescaler" src="knob.png")");
        Device device(machineDocument(section));
        // Strips must be on disk before open, since loading the design reads them.
        device.addStrip("knob_72dpi.png", 40, 40, 1);
        device.addStrip("knob_144dpi.png", 80, 80, 1);
        auto& editor = device.open();
        EXPECT_EQ(device.assets.density, c.density) << c.answer;
        auto* knob = widgetAt<ValueTreeWidget>(editor, "root.prescaler");
        ASSERT_NE(knob, nullptr);
        EXPECT_EQ(knob->image.getHeight(), c.knobImageHeight) << c.answer;
    }
}

TEST_F(ControllerTest, ShowsBindsAndSizesTheLastPanelWhenNoneIsNamedRoot)
{
    // Renaming root leaves no panel called root, so the last panel, the settings container, stands
    // in for it.
    const auto section = fixtureControllerSection().replace(R"(<panel name="root" width="250" height="438.5">)",
                                                            R"(<panel name="main" width="250" height="438.5">)");
    Device device(machineDocument(section));
    auto& editor = device.open();

    ASSERT_EQ(editor.panels.size(), 2);
    EXPECT_FALSE(editor.panels[0]->isVisible());
    EXPECT_TRUE(editor.panels[1]->isVisible());
    EXPECT_EQ(editor.getWidth(), 250);
    // 200 is the settings container's height, not the renamed panel's 438.
    EXPECT_EQ(editor.getHeight(), 200);
    // The settings container is now the one bound: its "100" knob names dry_wet.
    ASSERT_EQ(editor.sliderAttachments.size(), 1);
    EXPECT_EQ(editor.meterBindings.size(), 0);
}

TEST_F(ControllerTest, AFailingControllerScriptIsReportedAndTheEditorStillOpens)
{
    // The script defines getDefaultDesign and then raises an error while the chunk is still
    // running.
    const auto section = fixtureControllerSection("function getDefaultDesign() return 'rack' end\nerror('broken')");
    Device device(machineDocument(section));
    Controller* editor = nullptr;
    // The error is reported on standard output while the editor opens, so only that call is
    // captured; the lambda hands back the editor it opened.
    const auto output = capturedStdout([&] { editor = &device.open(); });

    EXPECT_NE(output.find("Orva: ERROR: "), std::string::npos);
    EXPECT_NE(output.find("broken"), std::string::npos);
    EXPECT_EQ(designName(*editor), "rack"); // what the chunk defined before it failed stays
}

TEST_F(ControllerTest, PaintsBlackUnderThePanelsAndThenWhatOnPaintDraws)
{
    // Sits inside the 250 by 438 root panel and below every widget.
    const juce::Point<int> bare { 240, 430 }; // no widget there, and the root panel draws nothing
    {
        Device device(machineDocument(fixtureControllerSection()));
        auto& editor = device.open();
        const auto snapshot = editor.createComponentSnapshot(editor.getLocalBounds());
        // With no onPaint, only the black fill shows through.
        EXPECT_EQ(snapshot.getPixelAt(bare.x, bare.y).getARGB(), 0xff000000u);
    }
    {
        // onPaint records the sizes it was given and fills the top half green: h is 438, so rows 0
        // to 218 are green and row 430 stays black.
        const auto section = fixtureControllerSection("function onPaint(w, h) painted = w .. 'x' .. h\n"
                                                      "  setColour(0xff00ff00) fillRect(0, 0, w, h / 2) end");
        Device device(machineDocument(section));
        auto& editor = device.open();
        const auto snapshot = editor.createComponentSnapshot(editor.getLocalBounds());
        EXPECT_EQ(luaText(editor, "painted"), "250x438");
        EXPECT_EQ(snapshot.getPixelAt(bare.x, 10).getARGB(), 0xff00ff00u);
        EXPECT_EQ(snapshot.getPixelAt(bare.x, bare.y).getARGB(), 0xff000000u);
    }
}
TEST_F(ControllerTest, AFailingOnPaintReportsOnceAndOneThatRunsTooLongIsNotCalledAgain)
{
    struct Case
    {
        const char* onPaint;
        int calls;
    };
    // An onPaint that raises an error is still called on each of the three snapshots, but only one
    // error line is printed. One that never returns is cut off, counted once and not called again.
    const Case cases[] = {
        { "function onPaint() paints = (paints or 0) + 1; error('paint failed') end", 3 },
        { "function onPaint() paints = (paints or 0) + 1; while true do end end", 1 },
    };
    for (const auto& c : cases)
    {
        Device device(machineDocument(fixtureControllerSection(c.onPaint)));
        auto& editor = device.open();
        juce::Image last;
        const auto output = capturedStdout([&] {
            for (int i = 0; i < 3; ++i)
                last = editor.createComponentSnapshot(editor.getLocalBounds());
        });

        EXPECT_EQ(testsupport::errorLines(output), 1) << c.onPaint << "\n" << output;
        EXPECT_EQ(luaInt(editor, "paints"), c.calls) << c.onPaint;
        // The black fill under the panels is still drawn when the script's painting fails or is
        // dropped.
        EXPECT_EQ(last.getPixelAt(240, 430).getARGB(), 0xff000000u) << c.onPaint; // painted all the same
    }
}
} // namespace
} // namespace controllertest
