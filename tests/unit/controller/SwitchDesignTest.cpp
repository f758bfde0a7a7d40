#include "ControllerFixture.h"

#include "ContainerBasedWidget.h"
#include "IDs.h"

#include <vector>

namespace controllertest
{
namespace
{
TEST_F(ControllerTest, SwitchRequestsBeforeTheLoopRunsCoalesceIntoOneRebuildAtMost)
{
    struct Case
    {
        std::vector<const char*> requests;
        const char* open;
        int designsOpened;
    };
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

        juce::String trace;
        for (const auto* name : c.requests)
        {
            editor.runLuaCode(juce::String("switchDesign('") + name + "')");
            trace << name << " ";
        }
        EXPECT_EQ(editor.panels[0], root) << trace; // nothing happens inside the call
        pump();

        EXPECT_EQ(editor.designContext->design[IDs::Name].toString(), c.open) << trace;
        EXPECT_EQ(luaInt(editor, "designsOpened"), c.designsOpened) << trace;
        if (c.designsOpened == 1)
        {
            EXPECT_EQ(editor.panels[0], root) << trace;
            EXPECT_EQ(editor.sliderAttachments[0], firstAttachment) << trace;
        }
        else
        {
            EXPECT_EQ(editor.getWidth(), 754) << trace;
            EXPECT_EQ(editor.panels.size(), 1) << trace;
            EXPECT_EQ(editor.getNumChildComponents(), 1) << trace;
            EXPECT_EQ(editor.sliderAttachments.size(), 1) << trace;
            EXPECT_EQ(editor.meterBindings.size(), 0) << trace;
            EXPECT_TRUE(editor.isTimerRunning()) << trace;
        }
    }
}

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
    EXPECT_EQ(Controller::findChildWithPath(nullptr, "root"), nullptr);
    EXPECT_EQ(settings->getChildComponent(0)->getName(), "100");
}
} // namespace
} // namespace controllertest
