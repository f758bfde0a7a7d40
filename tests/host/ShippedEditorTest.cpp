// The shipped editor through the built .vst3, as a musician meets it: each case one or more
// test-host processes (the zoom is process-wide) under an Xvfb of their own, sharing a HOME
// of the test's so that one run's settings file is what the next one reads.
#include "EditorOnScreen.h"
#include "TempFolder.h"
#include <gtest/gtest.h>

#include <cmath>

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
// The overlay of "default".
constexpr Box zoom100 { 50, 42, 50, 25 }, zoom150 { 99, 42, 50, 25 }, zoom200 { 148, 42, 50, 25 };
constexpr Box designBox { 75, 142, 50, 25 }, designRack { 124, 142, 50, 25 };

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

    // A settings file as a person might have edited it: one key and its text.
    void storeSetting(const juce::String& key, const juce::String& text) const
    {
        juce::XmlElement xml("PROPERTIES");
        auto* value = xml.createNewChildElement("VALUE");
        value->setAttribute("name", key);
        value->setAttribute("val", text);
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

    testsupport::TempFolder home;
};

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
                                "300", "--size" });
    ASSERT_EQ(clicked.exitCode, 0) << clicked.output;
    EXPECT_EQ(clicked.view, juce::Rectangle<int>(754, 69)) << clicked.output;
    EXPECT_EQ(clicked.window.getWidth(), 754) << clicked.output;
    EXPECT_EQ(stored("design"), "rack");

    const auto next = open({ "--size" });
    ASSERT_EQ(next.exitCode, 0) << next.output;
    EXPECT_EQ(next.view, juce::Rectangle<int>(754, 69)) << next.output;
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
    EXPECT_EQ(next.window.getWidth(), 375) << next.output;
    expectToggles(next, 1.5, { false, true, false, true, false });
}

TEST_F(ShippedEditor, ASaneZoomOfAnotherValueAppliesButTogglesNone)
{
    storeSetting("scaling", "1.25");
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
        storeSetting("scaling", scaling);
        const auto run = open({ "--size" });
        ASSERT_EQ(run.exitCode, 0) << scaling << "\n" << run.output;
        EXPECT_EQ(run.view, juce::Rectangle<int>(250, 438)) << scaling << "\n" << run.output;
    }
}

TEST_F(ShippedEditor, AStoredDesignThatDoesNotExistOpensBox)
{
    storeSetting("design", "nope");
    auto script = juce::StringArray { "--size" };
    script.addArray(overlayPixels(1.0));
    const auto run = open(script);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.view, juce::Rectangle<int>(250, 438)) << run.output;
    // "nope" is neither choice: the overlay toggles no design.
    expectToggles(run, 1.0, { true, false, false, false, false });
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
} // namespace
