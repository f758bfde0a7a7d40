/*
 * Checks, through the editor's Lua bridge, how switchDesign requests are carried out. A request
 * made inside a call only records a wish, and the rebuild happens once the message loop runs
 * (pump), so a burst of requests gives at most one rebuild, into the last design asked for. A
 * request that falls back to the already open design rebuilds nothing and prints no error. Designs
 * that keep asking for each other as they open stop after Controller::maxChainedSwitches switches
 * with one error line, and a chain started afresh by a click gets the whole bound again. The last
 * test covers Controller::findChildWithPath over dotted name paths.
 */
#include "ControllerFixture.h"

#include "ContainerBasedWidget.h"
#include "HangGuard.h"
#include "IDs.h"
#include "OutputCount.h"
#include "StdoutCapture.h"

#include <vector>

namespace controllertest
{
namespace
{
// designsOpened is read back from Lua and counts design openings, so 1 means only the initial
// opening and 2 means exactly one rebuild.
TEST_F(ControllerTest, SwitchRequestsBeforeTheLoopRunsCoalesceIntoOneRebuildAtMost)
{
    struct Case
    {
        std::vector<const char*> requests;
        const char* open;
        int designsOpened;
    };
    // The last request wins: rack, rack, default ends on default, the design already open, so
    // nothing is rebuilt, while default then rack builds rack once.
    const Case cases[] = {
        { { "rack" }, "rack", 2 },
        { { "rack", "rack", "default" }, "default", 1 },
        { { "default", "rack" }, "rack", 2 },
        { { "default" }, "default", 1 },
    };
    for (const auto& c : cases)
    {
        Device device(machineDocument(fixtureControllerSection()));
        auto& editor = device.open();
        auto* root = editor.panels[0];
        auto* firstAttachment = editor.sliderAttachments[0];

        // trace collects the requested names so that a failing expectation shows which case it
        // came from.
        juce::String trace;
        for (const auto* name : c.requests)
        {
            editor.runLuaCode(juce::String("switchDesign('") + name + "')");
            trace << name << " ";
        }
        EXPECT_EQ(editor.panels[0], root) << trace; // nothing happens inside the call
        // The deferred switch is carried out only here, when queued messages run.
        pump();

        EXPECT_EQ(editor.designContext->design[IDs::Name].toString(), c.open) << trace;
        EXPECT_EQ(luaInt(editor, "designsOpened"), c.designsOpened) << trace;
        // Without a rebuild the very same root panel and slider attachment objects must survive,
        // which shows nothing was torn down and recreated.
        if (c.designsOpened == 1)
        {
            EXPECT_EQ(editor.panels[0], root) << trace;
            EXPECT_EQ(editor.sliderAttachments[0], firstAttachment) << trace;
        }
        else
        {
            // After a rebuild the editor must hold a freshly wired tree: one panel as its only
            // child, one slider attachment, no meter bindings, and its timer running again.
            EXPECT_EQ(editor.getWidth(), 754) << trace;
            EXPECT_EQ(editor.panels.size(), 1) << trace;
            EXPECT_EQ(editor.getNumChildComponents(), 1) << trace;
            EXPECT_EQ(editor.sliderAttachments.size(), 1) << trace;
            EXPECT_EQ(editor.meterBindings.size(), 0) << trace;
            EXPECT_TRUE(editor.isTimerRunning()) << trace;
        }
    }
}

juce::String openDesignName(const Controller& editor)
{
    return editor.designContext->design[IDs::Name].toString();
}

// If a request that falls back to the open design caused a rebuild, onDesignReady would ask again
// on every opening; designsOpened staying at 1 and the unchanged root pointer show that the
// request is dropped.
TEST_F(ControllerTest, ARequestThatFallsBackToTheOpenDesignRebuildsNothing)
{
    HangGuard guard("a design that asks for a missing one whenever it opens");
    const auto output = capturedStdout([] {
        Device device(machineDocument(fixtureControllerSection(
            "function onDesignReady() designsOpened = (designsOpened or 0) + 1 switchDesign('missing') end")));
        auto& editor = device.open();
        auto* root = editor.panels[0];
        pump();
        EXPECT_EQ(openDesignName(editor), "default");
        EXPECT_EQ(luaInt(editor, "designsOpened"), 1);
        EXPECT_EQ(editor.panels[0], root);

        // The same from a click-like call, and a name that names nothing with panels.
        editor.runLuaCode("switchDesign('nope') switchDesign('Rack')");
        pump();
        EXPECT_EQ(luaInt(editor, "designsOpened"), 1);
        EXPECT_EQ(editor.panels[0], root);
    });
    // Neither the missing names nor the fallbacks may print an error line.
    EXPECT_EQ(testsupport::errorLines(output), 0) << output;
}

// Two ways of ping-ponging between default and rack are tried: from onDesignReady, and from label
// scripts inserted into the designs that run while they are built.
TEST_F(ControllerTest, DesignsThatAskForEachOtherWhenOpenedStopAfterABoundWithOneErrorLine)
{
    HangGuard guard("two designs that ask for each other whenever they open");
    // The asking is on while the settings say so, which every state of the editor reads.
    const juce::String asking = "Settings.getIntValue('pingPong', 1) == 1";
    // Builds a label whose script asks for the given design whenever the pingPong setting is 1;
    // the two labels are inserted at two points of the fixture.
    const auto widgetAsking = [&](const char* other) {
        return juce::String("<label name=\"ask\" lua=\"if ") + asking + " then switchDesign('"
               + other + "') end\"/>";
    };
    struct Case
    {
        const char* who;
        juce::String section;
    };
    // In onDesignReady, nextDesign starts as nil, so the first flip picks rack and later flips
    // alternate rack and default.
    const Case cases[] = {
        { "onDesignReady", fixtureControllerSection(R"(
function onDesignReady()
  designsOpened = (designsOpened or 0) + 1
  if )" + asking + R"( then
    nextDesign = nextDesign == 'rack' and 'default' or 'rack'
    switchDesign(nextDesign)
  end
end)") },
        { "a widget's script, run as its design opens",
          fixtureControllerSection()
              .replace(R"(<text-button name="open")", widgetAsking("rack") + R"(<text-button name="open")")
              .replace(R"(<analog-knob name="prescaler" value="dac_prescaler" width="40" height="40"/>)",
                       R"(<analog-knob name="prescaler" value="dac_prescaler" width="40" height="40"/>)"
                           + widgetAsking("default")) },
    };
    for (const auto& c : cases)
    {
        Device device(machineDocument(c.section));
        Controller* editor = nullptr;
        // The editor is opened inside the capture so that the chain started during opening, and
        // its error line, land in output.
        auto output = capturedStdout([&] {
            editor = &device.open();
            pump();
        });
        ASSERT_NE(editor, nullptr);
        // Reaching the bound is reported exactly once, and the report mentions switchDesign(.
        EXPECT_EQ(testsupport::errorLines(output), 1) << c.who << "\n" << output;
        EXPECT_NE(output.find("switchDesign("), std::string::npos) << output;
        // The first design, then the bound's worth of switches, each a full opening.
        EXPECT_EQ(luaInt(*editor, "designsOpened"), 1 + Controller::maxChainedSwitches) << c.who;
        EXPECT_TRUE(editor->isTimerRunning()) << c.who;
        EXPECT_EQ(editor->getNumChildComponents(), editor->panels.size()) << c.who;

        // A switch asked for outside an opening (a click) is carried out as before.
        const auto open = openDesignName(*editor);
        // Picks the design that is not open, so that the click-like request is a real change.
        const auto other = open == "default" ? "rack" : "default";
        output = capturedStdout([&] {
            // Setting pingPong to 0 first stops any chain: the new design opens once, so the count
            // grows by one to 2 + maxChainedSwitches.
            editor->runLuaCode(juce::String("Settings.setIntValue('pingPong', 0) switchDesign('") + other + "')");
            pump();
        });
        EXPECT_EQ(testsupport::errorLines(output), 0) << c.who << "\n" << output;
        EXPECT_EQ(openDesignName(*editor), other) << c.who;
        EXPECT_EQ(luaInt(*editor, "designsOpened"), 2 + Controller::maxChainedSwitches) << c.who;

        // A click that starts a chain anew gets the whole bound again.
        output = capturedStdout([&] {
            // Resetting nextDesign to the design being opened makes the next flip in onDesignReady
            // ask for the other one. The click adds one opening and the chain adds
            // maxChainedSwitches more, which gives 3 + 2 * maxChainedSwitches.
            editor->runLuaCode("nextDesign = '" + open + "' Settings.setIntValue('pingPong', 1) switchDesign('" + open
                               + "')");
            pump();
        });
        EXPECT_EQ(testsupport::errorLines(output), 1) << c.who << "\n" << output;
        EXPECT_EQ(luaInt(*editor, "designsOpened"), 3 + 2 * Controller::maxChainedSwitches) << c.who;
    }
}

// Adds two containers named twin to the default design, which makes four panels; the assertion
// below relies on them following root and settings in that order.
TEST_F(ControllerTest, FindsComponentsByDottedPathsOfNames)
{
    const auto section = fixtureControllerSection().replace("</design>\n    <design name=\"rack\"", R"(
      <container name="twin"><label name="a" width="1" height="1"/></container>
      <container name="twin"><label name="b" width="1" height="1"/></container>
    </design>
    <design name="rack")");
    Device device(machineDocument(section));
    auto& editor = device.open();
    ASSERT_EQ(editor.panels.size(), 4);
    auto* settings = editor.panels[1];
    auto* firstTwin = editor.panels[2];
    auto* secondTwin = editor.panels[3];

    struct Case
    {
        const char* path;
        juce::Component* expected;
    };
    // A trailing dot still resolves to settings. A path going below a leaf, an unknown part, a
    // wrong case or an empty path all yield null.
    const Case cases[] = {
        { "settings", settings },
        { "settings.", settings },
        { "settings.100", settings->getChildComponent(0) },
        { "settings.scaling_label", settings->getChildComponent(2) },
        { "root.prescaler", editor.panels[0]->getChildComponent(0) },
        { "settings.nope", nullptr },
        { "nope.100", nullptr },
        { "Settings", nullptr }, // names compare exactly
        { "settings.100.deeper", nullptr },
        { "", nullptr },
        // Same-named siblings: a whole path takes the first; a longer one the last descent.
        { "twin", firstTwin },
        { "twin.b", secondTwin->getChildComponent(0) },
        { "twin.a", nullptr },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Controller::findChildWithPath(&editor, c.path), c.expected) << c.path;
    // A null root yields null rather than a lookup.
    EXPECT_EQ(Controller::findChildWithPath(nullptr, "root"), nullptr);
    // The child matched by the step 100 is named 100, so numeric parts are matched as names, not
    // as indices.
    EXPECT_EQ(settings->getChildComponent(0)->getName(), "100");
}
} // namespace
} // namespace controllertest
