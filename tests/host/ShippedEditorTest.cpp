// The shipped editor through the built .vst3, as a musician meets it: each case one or more
// test-host processes (the zoom is process-wide) under an Xvfb of their own, sharing a HOME
// of the test's so that one run's settings file is what the next one reads.
#include "EditorOnScreen.h"
#include "TempFolder.h"
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace
{
// Widget geometry of the shipped document, in design units (multiplied by the zoom on screen).
struct Box
{
    int x, y, width, height;
    juce::Point<int> centre() const { return { x + width / 2, y + height / 2 }; }
    // Inside the button, clear of its one-pixel outline and of its centred text.
    juce::Point<int> corner() const { return { x + 3, y + 3 }; }
};

constexpr Box settingsButton { 107, 395, 36, 36 };
constexpr Box monoButton { 102, 271, 48, 46 };
constexpr Box prescalerKnob { 69, 118, 140, 139 };
constexpr Box leftMeter { 5, 265, 96, 58 }, rightMeter { 150, 265, 96, 58 };
// The overlay of "default".
constexpr Box zoom100 { 50, 42, 50, 25 }, zoom150 { 99, 42, 50, 25 }, zoom200 { 148, 42, 50, 25 };
constexpr Box designBox { 75, 142, 50, 25 }, designRack { 124, 142, 50, 25 };
// The same on "rack".
constexpr Box rackSettingsButton { 34, 23, 22, 26 };
constexpr Box rackZoom100 { 14, 33, 50, 23 }, rackZoom150 { 63, 33, 50, 23 }, rackZoom200 { 112, 33, 50, 23 };
constexpr Box rackDesignBox { 237, 33, 50, 23 }, rackDesignRack { 286, 33, 50, 23 };

juce::String at(juce::Point<int> p, double zoom = 1.0)
{
    return juce::String((int) std::floor((p.x + 0.5) * zoom)) + "," + juce::String((int) std::floor((p.y + 0.5) * zoom));
}

juce::Point<int> onScreen(juce::Point<int> p, double zoom)
{
    return { (int) std::floor((p.x + 0.5) * zoom), (int) std::floor((p.y + 0.5) * zoom) };
}

class ShippedEditor : public ::testing::Test
{
protected:
    juce::File settingsFile() const { return home.path().getChildFile("Tessor Audio/korvane.settings"); }

    // The stored value of `key` as the file holds it, or "(none)".
    juce::String stored(const juce::String& key) const
    {
        const auto xml = juce::XmlDocument::parse(settingsFile());
        if (xml == nullptr)
            return "(no file)";
        for (const auto* value : xml->getChildWithTagNameIterator("VALUE"))
            if (value->getStringAttribute("name") == key)
                return value->getStringAttribute("val");
        return "(none)";
    }

    // A settings file as a person might have edited it: keys and their texts.
    void storeSettings(std::initializer_list<std::pair<const char*, const char*>> values) const
    {
        juce::XmlElement xml("PROPERTIES");
        for (const auto& [key, text] : values)
        {
            auto* value = xml.createNewChildElement("VALUE");
            value->setAttribute("name", key);
            value->setAttribute("val", text);
        }
        ASSERT_TRUE(settingsFile().getParentDirectory().createDirectory());
        ASSERT_TRUE(xml.writeTo(settingsFile()));
    }

    EditorOnScreen open(const juce::StringArray& script) const { return runEditorUnderXvfb(home.path(), script); }

    // The overlay's script: the settings button at the zoom, then the corner of each toggle.
    static juce::StringArray overlayPixels(double zoom)
    {
        juce::StringArray script { "--click", at(settingsButton.centre(), zoom) };
        for (const auto& button : { zoom100, zoom150, zoom200, designBox, designRack })
            script.addArray({ "--pixel", at(button.corner(), zoom) });
        return script;
    }

    // A toggled text button is filled white; an untoggled one shows the overlay, which dims the
    // root panel to less than a fifth of its brightness.
    static void expectToggles(const EditorOnScreen& run, double zoom, std::initializer_list<bool> toggled)
    {
        const Box buttons[] = { zoom100, zoom150, zoom200, designBox, designRack };
        const char* names[] = { "1x", "1.5x", "2x", "Box", "Rack" };
        int i = 0;
        for (const bool on : toggled)
        {
            const auto p = onScreen(buttons[i].corner(), zoom);
            const auto colour = run.pixelAt(p.x, p.y);
            if (on)
                EXPECT_EQ(colour, juce::Colours::white) << names[i] << " should be toggled\n" << run.output;
            else
                EXPECT_LT(juce::jmax(colour.getRed(), colour.getGreen(), colour.getBlue()), 0x40)
                    << names[i] << " should be untoggled under the overlay, is " << colour.toDisplayString(false)
                    << "\n" << run.output;
            ++i;
        }
    }

    // The screen shows the design's panel where no widget covers it: the letters of its title
    // and the dark face around them, each point in a flat patch of the 72-dpi panel, so that the
    // zoom's resampling keeps its colour and only the right design at the right zoom matches.
    static void expectPanel(const EditorOnScreen& run, const juce::String& panelAsset,
                            std::initializer_list<juce::Point<int>> points, double zoom)
    {
        ASSERT_EQ(run.grabbed.size(), 1) << run.output;
        const auto grab = juce::ImageFileFormat::loadFrom(juce::File(run.grabbed[0].upToLastOccurrenceOf(" ", false, false)
                                                                         .upToLastOccurrenceOf(" ", false, false)));
        const auto panel = juce::ImageFileFormat::loadFrom(juce::File(KORVANE_ASSETS_FOLDER).getChildFile(panelAsset));
        ASSERT_TRUE(grab.isValid() && panel.isValid()) << run.output;
        int light = 0;
        for (const auto& p : points)
        {
            const auto expected = panel.getPixelAt(p.x, p.y);
            const auto s = onScreen(p, zoom);
            const auto seen = grab.getPixelAt(s.x, s.y);
            light += expected.getBrightness() > 0.5f ? 1 : 0;
            const auto distance = juce::jmax(std::abs(expected.getRed() - seen.getRed()),
                                             std::abs(expected.getGreen() - seen.getGreen()),
                                             std::abs(expected.getBlue() - seen.getBlue()));
            EXPECT_LE(distance, 12) << panelAsset << " at " << p.toString() << " (screen " << s.toString()
                                    << "): expected " << expected.toDisplayString(false) << ", seen "
                                    << seen.toDisplayString(false);
        }
        // Points on the title's strokes and beside them: a blank or wrong face cannot match both.
        EXPECT_GT(light, 0);
        EXPECT_LT(light, (int) points.size());
    }

    // Pixels of `area` whose colour differs between two grabs by more than a resampling would.
    static int changedPixels(const juce::Image& a, const juce::Image& b, const Box& area)
    {
        int changed = 0;
        for (int y = area.y; y < area.y + area.height; ++y)
            for (int x = area.x; x < area.x + area.width; ++x)
            {
                const auto p = a.getPixelAt(x, y), q = b.getPixelAt(x, y);
                changed += juce::jmax(std::abs(p.getRed() - q.getRed()), std::abs(p.getGreen() - q.getGreen()),
                                      std::abs(p.getBlue() - q.getBlue())) > 24 ? 1 : 0;
            }
        return changed;
    }

    // The grabs of a run, in order.
    static std::vector<juce::Image> grabs(const EditorOnScreen& run)
    {
        std::vector<juce::Image> images;
        for (const auto& line : run.grabbed)
            images.push_back(juce::ImageFileFormat::loadFrom(
                juce::File(line.upToLastOccurrenceOf(" ", false, false).upToLastOccurrenceOf(" ", false, false))));
        return images;
    }

    juce::String grabFile(int i) const { return home.path().getChildFile("grab" + juce::String(i) + ".png").getFullPathName(); }

    juce::String grabFile() const { return home.path().getChildFile("grab.png").getFullPathName(); }

    testsupport::TempFolder home;
};

// Flat patches of the two panels, in design units: three on the title's letters, three dark.
const std::initializer_list<juce::Point<int>> boxPanelPoints { { 36, 40 }, { 90, 35 }, { 184, 43 },
                                                               { 30, 40 }, { 100, 60 }, { 125, 20 } };
const std::initializer_list<juce::Point<int>> rackPanelPoints { { 69, 20 }, { 106, 25 }, { 170, 29 },
                                                                { 20, 30 }, { 380, 10 }, { 650, 50 } };

TEST_F(ShippedEditor, WithoutSettingsBoxOpensAtOneTimesAndTheOverlayShowsThoseChoices)
{
    auto script = juce::StringArray { "--size" };
    script.addArray(overlayPixels(1.0));
    const auto run = open(script);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.view, juce::Rectangle<int>(250, 438)) << run.output;
    expectToggles(run, 1.0, { true, false, false, true, false });
}

TEST_F(ShippedEditor, RackIsStoredReopensTheEditorAndOpensTheNextOneDirectly)
{
    const auto clicked = open({ "--click", at(settingsButton.centre()), "--click", at(designRack.centre()), "--wait",
                                "300", "--size", "--click", at(rackSettingsButton.centre()), "--pixel",
                                at(rackDesignBox.corner()), "--pixel", at(rackDesignRack.corner()) });
    ASSERT_EQ(clicked.exitCode, 0) << clicked.output;
    EXPECT_EQ(clicked.view, juce::Rectangle<int>(754, 69)) << clicked.output;
    EXPECT_EQ(clicked.window.getWidth(), 754) << clicked.output;
    EXPECT_EQ(stored("design"), "rack");
    // The reopened editor's overlay shows the new choice.
    const auto box = onScreen(rackDesignBox.corner(), 1.0), rack = onScreen(rackDesignRack.corner(), 1.0);
    EXPECT_EQ(clicked.pixelAt(rack.x, rack.y), juce::Colours::white) << clicked.output;
    EXPECT_LT(clicked.pixelAt(box.x, box.y).getBrightness(), 0.25f) << clicked.output;

    const auto next = open({ "--size" });
    ASSERT_EQ(next.exitCode, 0) << next.output;
    EXPECT_EQ(next.view, juce::Rectangle<int>(754, 69)) << next.output;
}

// "Box" with "default" open: a rebuild would show the new design with its overlay hidden, and a
// stored choice that does not change leaves the file alone.
TEST_F(ShippedEditor, BoxWhileBoxIsOpenRebuildsNothingAndWritesOnlyAChange)
{
    storeSettings({ { "design", "default" } });
    const auto before = juce::Time(2001, 0, 1, 0, 0);
    ASSERT_TRUE(settingsFile().setLastModificationTime(before));
    auto script = juce::StringArray { "--click", at(settingsButton.centre()), "--click", at(designBox.centre()),
                                      "--wait", "300", "--pixel", at(designBox.corner()), "--pixel",
                                      at(zoom100.corner()) };
    const auto run = open(script);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.pixelAt(designBox.corner().x, designBox.corner().y), juce::Colours::white) << run.output;
    EXPECT_EQ(run.pixelAt(zoom100.corner().x, zoom100.corner().y), juce::Colours::white) << run.output;
    EXPECT_EQ(settingsFile().getLastModificationTime(), before);

    // With nothing stored the same click stores the choice.
    ASSERT_TRUE(settingsFile().deleteFile());
    ASSERT_EQ(open(script).exitCode, 0);
    EXPECT_EQ(stored("design"), "default");
}

TEST_F(ShippedEditor, ZoomIsStoredAndTheNextEditorStartsThereWithItsButtonToggled)
{
    const auto clicked = open({ "--click", at(settingsButton.centre()), "--click", at(zoom150.centre()), "--wait",
                                "300", "--size" });
    ASSERT_EQ(clicked.exitCode, 0) << clicked.output;
    EXPECT_EQ(clicked.view, juce::Rectangle<int>(375, 657)) << clicked.output;
    EXPECT_EQ(stored("scaling").getDoubleValue(), 1.5) << stored("scaling");

    auto script = juce::StringArray { "--size" };
    script.addArray(overlayPixels(1.5));
    const auto next = open(script);
    ASSERT_EQ(next.exitCode, 0) << next.output;
    EXPECT_EQ(next.view, juce::Rectangle<int>(375, 657)) << next.output;
    EXPECT_EQ(next.host.getWidth(), 375) << next.output;
    EXPECT_EQ(next.window.getWidth(), 375) << next.output;
    expectToggles(next, 1.5, { false, true, false, true, false });
}

TEST_F(ShippedEditor, ASaneZoomOfAnotherValueAppliesButTogglesNone)
{
    storeSettings({ { "scaling", "1.25" } });
    auto script = juce::StringArray { "--size" };
    script.addArray(overlayPixels(1.25));
    const auto run = open(script);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NEAR(run.view.getWidth(), 312.5, 1.0) << run.output;
    EXPECT_NEAR(run.view.getHeight(), 547.5, 1.0) << run.output;
    expectToggles(run, 1.25, { false, false, false, true, false });
}

TEST_F(ShippedEditor, StoredZoomsThatMakeNoSenseAreNotApplied)
{
    for (const auto* scaling : { "0", "abc", "nan", "1e9", "-2" })
    {
        storeSettings({ { "scaling", scaling } });
        const auto run = open({ "--size" });
        ASSERT_EQ(run.exitCode, 0) << scaling << "\n" << run.output;
        EXPECT_EQ(run.view, juce::Rectangle<int>(250, 438)) << scaling << "\n" << run.output;
    }
}

TEST_F(ShippedEditor, AStoredDesignThatDoesNotExistOpensBox)
{
    storeSettings({ { "design", "nope" } });
    auto script = juce::StringArray { "--size" };
    script.addArray(overlayPixels(1.0));
    const auto run = open(script);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.view, juce::Rectangle<int>(250, 438)) << run.output;
    // "nope" is neither choice: the overlay toggles no design.
    expectToggles(run, 1.0, { true, false, false, false, false });
}

TEST_F(ShippedEditor, EachDesignShowsItsOwnPanelAtItsZoom)
{
    struct Case
    {
        const char* design;
        const char* scaling;
        double zoom;
        juce::Rectangle<int> view;
    };
    for (const auto& c : { Case { "default", "1.0", 1.0, { 250, 438 } }, Case { "default", "2.0", 2.0, { 500, 876 } },
                           Case { "rack", "1.0", 1.0, { 754, 69 } }, Case { "rack", "1.5", 1.5, { 1131, 103 } } })
    {
        storeSettings({ { "design", c.design }, { "scaling", c.scaling } });
        const auto run = open({ "--size", "--grab", grabFile() });
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NEAR(run.view.getWidth(), c.view.getWidth(), 1) << c.design << " " << c.scaling << "\n" << run.output;
        EXPECT_NEAR(run.view.getHeight(), c.view.getHeight(), 1) << c.design << " " << c.scaling << "\n" << run.output;
        EXPECT_EQ(run.window.getWidth(), run.view.getWidth()) << c.design << " " << c.scaling << "\n" << run.output;
        EXPECT_EQ(run.window.getHeight(), run.view.getHeight()) << c.design << " " << c.scaling << "\n" << run.output;
        const bool box = juce::String(c.design) == "default";
        expectPanel(run, box ? "AP_Panel_72dpi.png" : "APR_Panel_72dpi.png", box ? boxPanelPoints : rackPanelPoints,
                    c.zoom);
    }
}

// In a host that never sizes the plug-in's own window and follows every resize request (the VST3
// SDK's reference host, most DAWs not built on JUCE), from any stored zoom: the plug-in's window
// is the host's frame from the start, and each zoom button asks for the design's size times its
// zoom. Opened at a stored zoom, the window had come up zoomed twice, and the first click had
// asked for the stored zoom times too much.
TEST_F(ShippedEditor, FromAnyStoredZoomThePluginWindowIsTheFrameAndEachZoomAsksForTheDesignTimesIt)
{
    struct Case
    {
        const char* design;
        const char* scaling; // null: nothing stored
        double zoom;
    };
    for (const auto& c : { Case { "default", nullptr, 1.0 }, Case { "default", "2", 2.0 }, Case { "rack", "2", 2.0 },
                           Case { "rack", "1.5", 1.5 } })
    {
        const bool box = juce::String(c.design) == "default";
        if (c.scaling != nullptr)
            storeSettings({ { "design", c.design }, { "scaling", c.scaling } });
        else
            storeSettings({ { "design", c.design } });
        const auto design = box ? juce::Point<double>(250, 438) : juce::Point<double>(754, 69);
        const auto& settings = box ? settingsButton : rackSettingsButton;
        const auto& zoom1 = box ? zoom100 : rackZoom100;
        const auto& zoom15 = box ? zoom150 : rackZoom150;
        const auto& zoom2 = box ? zoom200 : rackZoom200;
        // Opened, then 1x, 2x and 1.5x, each clicked at the zoom the one before left.
        const auto run = open({ "--sdk-frame", "--size", "--click", at(settings.centre(), c.zoom), "--click",
                                at(zoom1.centre(), c.zoom), "--wait", "300", "--size", "--click", at(zoom2.centre()),
                                "--wait", "300", "--size", "--click", at(zoom15.centre(), 2.0), "--wait", "300",
                                "--size" });
        const auto label = juce::String(c.design) + " at " + (c.scaling != nullptr ? c.scaling : "none") + "\n"
                           + run.output;
        ASSERT_EQ(run.exitCode, 0) << label;
        const double zooms[] = { c.zoom, 1.0, 2.0, 1.5 };
        ASSERT_EQ(run.views.size(), 4u) << label;
        ASSERT_EQ(run.windows.size(), 4u) << label;
        ASSERT_EQ(run.hosts.size(), 4u) << label;
        for (size_t i = 0; i < 4; ++i)
        {
            const auto width = design.x * zooms[i], height = design.y * zooms[i];
            const auto step = label + "step " + juce::String((int) i) + " at " + juce::String(zooms[i]);
            EXPECT_NEAR(run.views[i].getWidth(), width, 1.0) << step;
            EXPECT_NEAR(run.views[i].getHeight(), height, 1.0) << step;
            EXPECT_EQ(run.windows[i].getWidth(), run.views[i].getWidth()) << step;
            EXPECT_EQ(run.windows[i].getHeight(), run.views[i].getHeight()) << step;
            EXPECT_EQ(run.hosts[i].getWidth(), run.views[i].getWidth()) << step;
            EXPECT_EQ(run.hosts[i].getHeight(), run.views[i].getHeight()) << step;
        }
    }
}

// The module finds its assets in the source tree at a path compiled in; with that folder out of
// reach it must open the same editor from the copy embedded in it.
TEST_F(ShippedEditor, WithoutTheAssetsFolderTheEmbeddedCopyOpens)
{
    EXPECT_EQ(listAssetsFolderWhileHidden(), "");
    ASSERT_TRUE(juce::File(KORVANE_ASSETS_FOLDER).getChildFile("machine.xml").existsAsFile());

    auto script = juce::StringArray { "--size", "--grab", grabFile() };
    script.addArray(overlayPixels(1.0));
    const auto run = runEditorWithoutAssetsFolder(home.path(), script);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.view, juce::Rectangle<int>(250, 438)) << run.output;
    expectPanel(run, "AP_Panel_72dpi.png", boxPanelPoints, 1.0);
    expectToggles(run, 1.0, { true, false, false, true, false });
}

TEST_F(ShippedEditor, MetersMoveWhileAudioPlaysAndFallBackInSilence)
{
    const auto run = open({ "--grab", grabFile(0), "--play", "600", "--grab", grabFile(1), "--silence", "1500", "--grab",
                            grabFile(2) });
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto images = grabs(run);
    ASSERT_EQ(images.size(), 3u) << run.output;
    for (const auto& meter : { leftMeter, rightMeter })
    {
        // A loud sine lights most of a meter's segments.
        EXPECT_GT(changedPixels(images[0], images[1], meter), meter.width * meter.height / 10) << run.output;
        EXPECT_EQ(changedPixels(images[0], images[2], meter), 0) << run.output;
    }
}

TEST_F(ShippedEditor, KnobsAndButtonsAndHostParametersFollowEachOther)
{
    const auto run = open({ "--grab", grabFile(0), "--param", "DAC Prescaler", "--drag",
                            "139,187,139,120", "--param", "DAC Prescaler", "--set", "DAC Prescaler=0", "--wait", "200",
                            "--grab", grabFile(1), "--set", "DAC Prescaler=1", "--set", "Mono=1", "--wait", "200",
                            "--grab", grabFile(2) });
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(run.params.size(), 2) << run.output;
    // Dragging the knob up turns the prescaler up from its default of 1.
    EXPECT_EQ(juce::StringArray::fromTokens(run.params[0], " ", "")[2], "0.000000") << run.output;
    EXPECT_GT(juce::StringArray::fromTokens(run.params[1], " ", "")[2].getDoubleValue(), 0.1) << run.output;

    const auto images = grabs(run);
    ASSERT_EQ(images.size(), 3u) << run.output;
    // Automation back to the default draws the knob as it opened; to the top and mono on, both move.
    EXPECT_EQ(changedPixels(images[0], images[1], prescalerKnob), 0) << run.output;
    EXPECT_GT(changedPixels(images[0], images[2], prescalerKnob), 100) << run.output;
    EXPECT_EQ(changedPixels(images[0], images[1], monoButton), 0) << run.output;
    EXPECT_GT(changedPixels(images[0], images[2], monoButton), 20) << run.output;
}

TEST_F(ShippedEditor, TheMonoButtonSetsTheHostParameter)
{
    const auto run = open({ "--param", "Mono", "--click", at(monoButton.centre()), "--wait", "200", "--param", "Mono",
                            "--click", at(monoButton.centre()), "--wait", "200", "--param", "Mono" });
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(run.params.size(), 3) << run.output;
    const auto words = [&](int i) { return juce::StringArray::fromTokens(run.params[i], " ", ""); };
    EXPECT_EQ(words(0)[1].getDoubleValue(), 0.0) << run.output;
    EXPECT_EQ(words(1)[1].getDoubleValue(), 1.0) << run.output;
    EXPECT_EQ(words(2)[1].getDoubleValue(), 0.0) << run.output;
}

// Two editors open and one of them closed, as when one of two tracks is deleted: the editor
// left open still takes clicks and repaints.
TEST_F(ShippedEditor, TheEditorLeftOpenWhenAnotherClosesStillTakesClicksAndRepaints)
{
    const auto run = open({ "--another-editor", "--grab", grabFile(0), "--click", at(monoButton.centre()), "--wait",
                            "300", "--param", "Mono", "--grab", grabFile(1) });
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(run.output.contains("another ")) << run.output;
    ASSERT_EQ(run.params.size(), 1) << run.output;
    EXPECT_EQ(juce::StringArray::fromTokens(run.params[0], " ", "")[1].getDoubleValue(), 1.0) << run.output;
    const auto images = grabs(run);
    ASSERT_EQ(images.size(), 2u) << run.output;
    EXPECT_GT(changedPixels(images[0], images[1], monoButton), 20) << run.output;
}

// The value popup is a desktop window: it opens when the mouse comes to rest on a knob and must
// be gone 2 s after the last movement, leaving the screen as it was before. The overlay's "CLOSE"
// lies over the dry/wet knob in both designs, so every close opens that knob's popup as the
// overlay goes.
class ValuePopup : public ShippedEditor
{
protected:
    // Grabs the screen before the gesture, right after it and 2.5 s later; the popup must show in
    // the second and be gone from the third.
    void expectGoneAfterTimeOut(const juce::String& what, const juce::StringArray& gesture)
    {
        auto script = juce::StringArray { "--grab-screen", grabFile(0) };
        script.addArray(gesture);
        script.addArray({ "--grab-screen", grabFile(1), "--wait", "2500", "--grab-screen", grabFile(2) });
        const auto run = open(script);
        ASSERT_EQ(run.exitCode, 0) << what << "\n" << run.output;
        const auto images = grabs(run);
        ASSERT_EQ(images.size(), 3u) << what << "\n" << run.output;
        const Box screen { 0, 0, images[0].getWidth(), images[0].getHeight() };
        EXPECT_GT(changedPixels(images[0], images[1], screen), 200) << what << ": no popup came up\n" << run.output;
        EXPECT_EQ(changedPixels(images[0], images[2], screen), 0) << what << ": the popup is still on screen\n"
                                                                  << run.output;
    }
};

constexpr Box dryWetKnob { 179, 358, 69, 78 };
constexpr Box closeButton { 174, 401, 63, 25 }, rackCloseButton { 680, 33, 61, 23 };

TEST_F(ValuePopup, LeavesTheScreenAsItWasTwoSecondsAfterTheMouseRestsOnAKnob)
{
    expectGoneAfterTimeOut("prescaler", { "--move", at(prescalerKnob.centre()) });
    expectGoneAfterTimeOut("dry/wet", { "--move", at(dryWetKnob.centre()) });
}

TEST_F(ValuePopup, OfTheDryWetKnobUnderCloseGoesAwayByItselfInBothDesigns)
{
    expectGoneAfterTimeOut("Box", { "--click", at(settingsButton.centre()), "--click", at(closeButton.centre()) });
    storeSettings({ { "design", "rack" } });
    expectGoneAfterTimeOut("Rack",
                           { "--click", at(rackSettingsButton.centre()), "--click", at(rackCloseButton.centre()) });
}
} // namespace
