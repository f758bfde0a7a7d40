#include "ComponentBasedWidget.h"
#include "IDs.h"
#include "WidgetTestSupport.h"

#include <memory>
#include <string>

using namespace widgettest;

namespace
{
class WidgetScript : public testing::Test
{
protected:
    // Builds a widget on the node and returns it with everything its construction printed.
    std::unique_ptr<ComponentBasedWidget> build(const juce::ValueTree& node, std::string& printed)
    {
        std::unique_ptr<ComponentBasedWidget> widget;
        printed = capturedStdout(
            [&] { widget = std::make_unique<ComponentBasedWidget>(&files.assets, node, nullptr, nullptr, "w"); });
        return widget;
    }

    std::unique_ptr<ComponentBasedWidget> build(const juce::ValueTree& node)
    {
        std::string printed;
        auto widget = build(node, printed);
        EXPECT_EQ(printed, "");
        return widget;
    }

    static int countOf(const std::string& text, const std::string& part)
    {
        int count = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
            ++count;
        return count;
    }

    StripAssets files;
};

TEST_F(WidgetScript, EveryWidgetHasAStateOfItsOwn)
{
    const auto first = build(makeNode(IDs::Placeholder, { { "lua", "shared = 'first'" } }));
    const auto second = build(makeNode(IDs::Placeholder, { { "lua", "shared = 'second'" } }));
    const auto third = build(makeNode(IDs::Placeholder, {}));
    Lua unrelated;

    EXPECT_EQ(globalText(first->luaState, "shared"), "first");
    EXPECT_EQ(globalText(second->luaState, "shared"), "second");
    EXPECT_EQ(globalText(third->luaState, "shared"), "nil");
    EXPECT_EQ(globalText(unrelated.luaState, "shared"), "nil");
    EXPECT_EQ(globalText(unrelated.luaState, "onClick"), "nil");

    first->runLuaCode("BubbleComponent.backgroundColour = 1");
    EXPECT_EQ(second->luaState.getField<int>("BubbleComponent", "backgroundColour"), static_cast<int>(0xa0000000u));
}

// The node's script runs after every default, so it may replace any of them; the pop-up
// colours were read before it ran.
TEST_F(WidgetScript, TheNodeScriptRunsLastAndMayReplaceTheDefaults)
{
    const auto widget = build(makeNode(
        IDs::Placeholder, { { "lua", "function onClick() clicks = (clicks or 0) + 1 end\n"
                                     "function drawLabel() return 'mine' end\n"
                                     "BubbleComponent = { backgroundColour = 0xff112233, outlineColour = 0xff445566 }" } }));

    widget->luaState.call("onClick");
    widget->luaState.call("onClick");
    EXPECT_EQ(globalText(widget->luaState, "clicks"), "2");
    EXPECT_EQ(widget->luaState.call<juce::String>("drawLabel"), "mine");

    EXPECT_EQ(widget->luaState.getField<juce::uint32>("BubbleComponent", "backgroundColour"), 0xff112233u);
    EXPECT_EQ(colourOf(*widget, juce::BubbleComponent::backgroundColourId), 0xa0000000u);
    EXPECT_EQ(colourOf(*widget, juce::BubbleComponent::outlineColourId), 0xa0ffffffu);
}

TEST_F(WidgetScript, AFailingNodeScriptIsReportedOnceAndTheWidgetIsBuiltAllTheSame)
{
    struct Case
    {
        const char* script;
        bool ranUntilTheError; // a load error runs nothing
    };
    const Case cases[] = {
        { "before = true\nfunction onClick() clicked = true end\nerror('broken widget')", true },
        { "before = true\nfunction onClick() clicked = true end\nlocal x = = 1", false },
        { "before = true\nfunction onClick() clicked = true end\nBubbleComponent = nil\nundefined.field = 1", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.script);
        std::string printed;
        const auto widget = build(makeNode(IDs::StaticDecoration,
                                           { { "lua", c.script }, { "width", "40" }, { "height", "30" }, { "frames", "5" } }),
                                  printed);
        EXPECT_EQ(countOf(printed, "Orva: ERROR: "), 1) << printed;
        EXPECT_EQ(printed.rfind("Orva: ERROR: ", 0), 0u) << printed;
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->getBounds(), juce::Rectangle<int>(0, 0, 40, 30)); // attributes after the script
        EXPECT_EQ(widget->frames, 5);
        EXPECT_EQ(colourOf(*widget, juce::BubbleComponent::backgroundColourId), 0xa0000000u);

        EXPECT_EQ(globalText(widget->luaState, "before"), c.ranUntilTheError ? "true" : "nil");
        EXPECT_EQ(capturedStdout([&] { widget->luaState.call("onClick"); }), "");
        EXPECT_EQ(globalText(widget->luaState, "clicked"), c.ranUntilTheError ? "true" : "nil");
    }
}

TEST_F(WidgetScript, ALaterScriptAddsToTheStateWithoutResettingIt)
{
    auto node = makeNode(IDs::Placeholder, { { "lua", "count = 1\nfunction onClick() count = count + 1 end" } });
    const auto widget = build(node);

    node.setProperty("lua", "function onClick() count = count * 10 end", nullptr);
    widget->luaState.call("onClick");
    EXPECT_EQ(globalText(widget->luaState, "count"), "10");

    // The same text again runs again: a change message is a request to apply the value.
    node.sendPropertyChangeMessage("lua");
    widget->luaState.call("onClick");
    EXPECT_EQ(globalText(widget->luaState, "count"), "100");
}

// A listener of a node also hears every descendant; a container must take only its own changes.
TEST_F(WidgetScript, AChildsChangesReachTheParentsWidgetAndChangeNothing)
{
    files.addStrip("strip_72dpi.png", 4, 4, 2);
    auto parent = makeNode(IDs::Container, { { "x", "10" }, { "y", "20" }, { "width", "300" }, { "height", "200" },
                                             { "hidden", "0" }, { "lua", "runs = (runs or 0) + 1" } });
    auto child = makeNode(IDs::StaticDecoration, { { "x", "1" } });
    parent.appendChild(child, nullptr);
    const auto widget = build(parent);
    const auto id = widget->getComponentID();

    for (const auto& [name, value] : Attributes { { "x", "99" }, { "y", "98" }, { "width", "5" }, { "height", "6" },
                                                  { "hidden", "1" }, { "frames", "7" }, { "inset1", "3" },
                                                  { "inset2", "4" }, { "src", "strip.png" }, { "uuid", "child" },
                                                  { "lua", "runs = 100" } })
        child.setProperty(name, value, nullptr);
    child.sendPropertyChangeMessage("lua");

    EXPECT_EQ(widget->getBounds(), juce::Rectangle<int>(10, 20, 300, 200));
    EXPECT_TRUE(widget->isVisible());
    EXPECT_EQ(widget->frames, 1);
    EXPECT_EQ(widget->inset1, 0);
    EXPECT_EQ(widget->inset2, 0);
    EXPECT_TRUE(widget->image.isNull());
    EXPECT_EQ(widget->getComponentID(), id);
    EXPECT_EQ(globalText(widget->luaState, "runs"), "1");

    parent.setProperty("x", "11", nullptr); // its own changes still arrive
    EXPECT_EQ(widget->getX(), 11);
}

// Properties that a listener adds while the node is re-sent are re-sent as well.
TEST_F(WidgetScript, TheResendReachesPropertiesAddedWhileItRuns)
{
    struct AddsAScript : juce::ValueTree::Listener
    {
        void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override
        {
            if (property == IDs::X && !tree.hasProperty(IDs::Lua))
                tree.setProperty(IDs::Lua, "runs = (runs or 0) + 1", nullptr);
        }
    } adder;

    auto node = makeNode(IDs::Placeholder, { { "x", "3" } });
    node.addListener(&adder);
    const auto widget = build(node);
    node.removeListener(&adder);

    // Once when the script was set (the widget already listened), once more by the re-send.
    EXPECT_EQ(globalText(widget->luaState, "runs"), "2");
}
} // namespace
