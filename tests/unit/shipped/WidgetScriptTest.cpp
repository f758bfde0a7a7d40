/*
 * Runs the scripts of the shipped designs' widgets inside ScriptStubs and compares the calls those
 * scripts record, their printed text, the settings they store and the URLs they open with what
 * each control should do. load and click reproduce how a widget is prepared and clicked.
 * overlayButtons gathers every text button in every container, and zoomClick and designClick build
 * the expected call sequences. nextEditor reruns the controller script over the settings a click
 * left, which checks that a choice persists. Several tests repeat across three platform strings,
 * because the scripts can branch on the OS name.
 */
#include "IDs.h"
#include "ScriptStubs.h"
#include "ShippedDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using shippedtest::ScriptStubs;

namespace
{
// Only the first string contains "iOS", which is the test the opener and the persistence test use
// to pick the iOS overlay.
const char* const platforms[] = { "iOS", "Linux", "Mac OSX 14.1" };

// A widget's state as the editor prepares it: the empty click hook, then the node's script.
void load(ScriptStubs& stubs, const juce::ValueTree& node)
{
    // The empty hook is defined first so that calling onClick works even when the node's script
    // defines none; a script that does define it replaces this one.
    stubs.run("function onClick() end");
    stubs.run(node[IDs::Lua].toString());
}

void click(ScriptStubs& stubs, const juce::ValueTree& node)
{
    load(stubs, node);
    stubs.call("onClick");
}

struct Button
{
    juce::String design;
    juce::String container;
    juce::ValueTree node;

    // Used as the trace label, in the form "design, container.name".
    std::string where() const { return (design + ", " + container + "." + node[IDs::Name].toString()).toStdString(); }
};

// Every text button of every overlay of every design.
std::vector<Button> overlayButtons()
{
    std::vector<Button> buttons;
    for (const auto& design : shippedtest::audioPluginDesigns())
        for (const auto& container : design)
            if (container.hasType(IDs::Container))
                for (const auto& child : container)
                    if (child.hasType(IDs::TextButton))
                        buttons.push_back({ design[IDs::Name].toString(), container[IDs::Name].toString(), child });
    return buttons;
}

std::vector<std::string> zoomClick(const std::string& factor)
{
    // The expected order is apply, store, then save, and the tests compare whole vectors, so
    // reordering these calls in a script fails them.
    return { "setScaling(" + factor + ")", "Settings.setDoubleValue(scaling, " + factor + ")", "Settings.saveIfNeeded()" };
}

std::vector<std::string> designClick(const std::string& design)
{
    // Here the choice is stored and saved before the switch.
    return { "Settings.setStringValue(design, " + design + ")", "Settings.saveIfNeeded()", "switchDesign(" + design + ")" };
}

// The controller script over the settings a click left behind, as the next editor runs it.
std::unique_ptr<ScriptStubs> nextEditor(const char* os, const std::map<std::string, std::string>& settings)
{
    auto stubs = std::make_unique<ScriptStubs>(os);
    // The settings are set before the script runs, so its top-level code already sees the stored
    // values.
    stubs->settings = settings;
    stubs->run(shippedtest::controllerNode()[IDs::Lua].toString());
    return stubs;
}

bool contains(const std::vector<std::string>& calls, const std::string& call)
{
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}
} // namespace

TEST(WidgetScripts, EveryOverlayButtonDoesWhatItsNameSays)
{
    const auto buttons = overlayButtons();
    // This counts the text buttons across all overlays of both designs; adding or removing an
    // overlay button changes the number.
    ASSERT_EQ(buttons.size(), 22u);
    for (const auto& button : buttons)
    {
        SCOPED_TRACE(button.where());
        const auto name = button.node[IDs::Name].toString();
        std::vector<std::string> expected;
        if (name == "close")
            expected = { "hidePanel(" + button.container.toStdString() + ")" };
        else if (name == "100" || name == "150" || name == "200")
            expected = zoomClick(name == "100" ? "1" : name == "150" ? "1.5" : "2");
        else if (name == "box")
            expected = designClick("default");
        else if (name == "rack")
            expected = designClick("rack");
        else if (name == "support_page")
            expected = { "openUrl" };
        else
            FAIL() << "a button of no known purpose";

        for (const auto* os : platforms)
        {
            ScriptStubs stubs(os);
            click(stubs, button.node);
            EXPECT_EQ(stubs.calls, expected) << os;
            // The rack overlay's close button alone also says so on standard output.
            const bool prints = name == "close" && button.design == "rack" && button.container == "settings";
            // Every other button must print nothing at all.
            EXPECT_EQ(stubs.printed, prints ? "settings:textbutton: onClick\n" : "") << os;
        }
    }
}

TEST(WidgetScripts, SettingsButtonOpensTheOverlayOfThePlatformInItsOwnDesign)
{
    for (const auto& design : shippedtest::audioPluginDesigns())
        for (const auto* os : platforms)
        {
            SCOPED_TRACE(design[IDs::Name].toString() + " on " + os);
            const auto opener = shippedtest::nodeAtPath(design, "root.settings");
            ASSERT_TRUE(opener.hasType(IDs::MomentaryButton));
            ScriptStubs stubs(os);
            click(stubs, opener);
            // The opener must pick settings_ios only on a platform string containing "iOS", and
            // settings everywhere else.
            const std::string overlay = juce::String(os).contains("iOS") ? "settings_ios" : "settings";
            EXPECT_EQ(stubs.calls, std::vector<std::string> { "showPanel(" + overlay + ")" });
            // This also checks that the overlay the opener names exists as a container in the same
            // design.
            EXPECT_TRUE(shippedtest::childNamed(design, overlay).hasType(IDs::Container));
            EXPECT_EQ(stubs.printed, "");
        }
}

TEST(WidgetScripts, EveryOverlayDimsWhatIsBeneathAndIgnoresClicksOnItsBackground)
{
    int overlays = 0;
    for (const auto& design : shippedtest::audioPluginDesigns())
        for (const auto& container : design)
            if (container.hasType(IDs::Container))
            {
                SCOPED_TRACE(design[IDs::Name].toString() + ", " + container[IDs::Name].toString());
                ++overlays;
                ScriptStubs stubs("Linux");
                // The editor runs a container's script twice while building it.
                load(stubs, container);
                stubs.run(container[IDs::Lua].toString());
                // The container's width and height are passed as the drawing size.
                stubs.call("drawComponentBasedWidget", container[IDs::Width], container[IDs::Height]);
                // The fill must come before the colour change; both calls must be present and
                // nothing else may appear.
                EXPECT_EQ(stubs.calls, (std::vector<std::string> { "fillAll(0xd0000000)", "setColour(0xffffff00)" }));
                // The record is cleared so that only calls made by the click itself are checked
                // below.
                stubs.calls.clear();
                stubs.call("onClick");
                EXPECT_TRUE(stubs.calls.empty());
                EXPECT_EQ(stubs.printed, "");
            }
    // Two designs with two overlays each give four containers.
    EXPECT_EQ(overlays, 4);
}

// What a zoom or design button stores is what the next editor applies and shows toggled.
TEST(WidgetScripts, AChoiceMadeInTheOverlayIsWhatTheNextEditorOpensWith)
{
    for (const auto& button : overlayButtons())
    {
        const auto name = button.node[IDs::Name].toString();
        if (name == "close" || name == "support_page")
            continue;
        SCOPED_TRACE(button.where());
        // Buttons of the iOS overlay run as iOS and all others as Linux, matching the overlay each
        // platform opens.
        const auto os = button.container == "settings_ios" ? "iOS" : "Linux";
        ScriptStubs stubs(os);
        // A previous, different choice, so that the click has something to change.
        stubs.settings = { { "scaling", "2.0" }, { "design", "rack" } };
        if (name == "200")
            stubs.settings["scaling"] = "1.5";
        if (name == "rack")
            stubs.settings["design"] = "default";
        click(stubs, button.node);

        // The new stubs start from the settings the click wrote, as a fresh editor would.
        auto next = nextEditor(os, stubs.settings);
        next->call("onInit");
        next->call("onDesignReady");
        // The toggled button is named by its "container.name" path, for example "settings.150".
        EXPECT_TRUE(contains(next->calls, "setToggled(" + (button.container + "." + name).toStdString() + ", true)"));
        if (name == "box" || name == "rack")
            EXPECT_EQ(next->callForString("getDefaultDesign"), name == "box" ? "default" : "rack");
        else
            EXPECT_EQ(next->calls.front(), zoomClick(name == "100" ? "1" : name == "150" ? "1.5" : "2").front());
        EXPECT_EQ(next->printed, "");
    }
}

namespace
{
// Base64 of three "?" is "Pz8/" and of ">>>" is "Pj4+": the report carries both characters
// that mean something else in a query.
const std::string reportWithPlusAndSlash = "\x3f\x3f\x3f>>>KORVANE\n  Version                       : 1.0.1f1\n  Zoom ?>? 1.5\n";

// Encodes the raw bytes of the string, with no text conversion.
juce::String base64Of(const std::string& text)
{
    return juce::Base64::toBase64(text.data(), text.size());
}
} // namespace

TEST(WidgetScripts, SupportPageReceivesTheReportIntactAsTheLastParameterOfAnHttpsAddress)
{
    const auto expected = base64Of(reportWithPlusAndSlash);
    // This guards the test data: if the sample stopped producing '+', '/' and '=', the escaping
    // checks below would pass without testing anything.
    ASSERT_TRUE(expected.containsChar('+') && expected.containsChar('/') && expected.containsChar('='));

    for (const auto& button : overlayButtons())
    {
        if (button.node[IDs::Name].toString() != "support_page")
            continue;
        SCOPED_TRACE(button.where());
        ScriptStubs stubs("Linux");
        stubs.report = reportWithPlusAndSlash;
        click(stubs, button.node);
        // Each click must open exactly one address.
        ASSERT_EQ(stubs.openedUrls.size(), 1u);
        const auto address = juce::String(stubs.openedUrls.front());

        EXPECT_TRUE(address.startsWith("https://tessor.example/support/korvane?"));
        // Nothing the editor's launch rule would refuse to hand a shell.
        EXPECT_FALSE(address.containsAnyOf("$`\"\\ ")) << address;
        // Requiring every character to be at least 0x21 rules out spaces and control characters
        // anywhere in the address.
        for (auto c : address)
            EXPECT_GE(static_cast<int>(c), 0x21);

        // A page reads its query with form decoding, where "+" is a space.
        const auto query = address.fromFirstOccurrenceOf("?", false, false);
        // Taking the text after the last '&' makes the report's position matter: it must be the
        // final parameter.
        const auto lastParameter = query.fromLastOccurrenceOf("&", false, false);
        EXPECT_EQ(lastParameter.upToFirstOccurrenceOf("=", false, false), "report");
        // This matches the expected Base64 only if every '+', '/' and '=' arrives percent-escaped,
        // since under form decoding a bare '+' would read as a space.
        const auto value = juce::URL::removeEscapeChars(lastParameter.fromFirstOccurrenceOf("=", false, false));
        EXPECT_EQ(value, expected);
        juce::MemoryOutputStream decoded;
        // Decoding back to the exact original bytes shows that nothing was lost or altered in
        // transit.
        ASSERT_TRUE(juce::Base64::convertFromBase64(decoded, value));
        EXPECT_EQ(decoded.toString().toStdString(), reportWithPlusAndSlash);

        // JUCE's own reading of the address, before it hands it to the browser.
        const juce::URL url(address);
        ASSERT_FALSE(url.getParameterValues().isEmpty());
        EXPECT_EQ(url.getParameterNames().strings.getLast(), "report");
        EXPECT_EQ(url.getParameterValues().strings.getLast(), expected);
        // ...and the text it then hands the browser, re-escaped by JUCE.
        const auto launched = url.toString(true);
        EXPECT_FALSE(launched.containsAnyOf("$`\"\\ ")) << launched;
        EXPECT_EQ(juce::URL::removeEscapeChars(launched.fromLastOccurrenceOf("report=", false, false)), expected);
    }
}
