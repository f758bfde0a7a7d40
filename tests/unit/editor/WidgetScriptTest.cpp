#include "ComponentBasedWidget.h"
#include "DrawingTestSupport.h"
#include "HangGuard.h"
#include "IDs.h"
#include "OutputCount.h"
#include "WidgetTestSupport.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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


    // A widget of a script-drawn kind: a plain component, a label or a text button.
    struct Scripted
    {
        std::unique_ptr<juce::Component> component;
        ValueTreeWidget* widget;
    };

    template <typename W>
    static Scripted scripted(std::unique_ptr<W> made)
    {
        auto* widget = made.get();
        return { std::move(made), widget };
    }

    Scripted buildScripted(const juce::ValueTree& node, std::string& printed)
    {
        Scripted made;
        printed = capturedStdout([&] {
            if (node.hasType(IDs::TextButton))
                made = scripted(std::make_unique<ResendingWidget<juce::TextButton>>(&files.assets, node));
            else if (node.hasType(IDs::Label))
                made = scripted(std::make_unique<ResendingWidget<juce::Label>>(&files.assets, node));
            else
                made = scripted(std::make_unique<ComponentBasedWidget>(&files.assets, node, nullptr, nullptr, "w"));
        });
        return made;
    }

    // Paints the widget, or clicks it for a script whose hook is onClick, `times` times over,
    // and returns what that printed.
    static std::string exercise(const Scripted& w, const juce::String& script, int times)
    {
        return capturedStdout([&] {
            for (int i = 0; i < times; ++i)
            {
                if (script.contains("onClick"))
                    w.widget->runOnClick();
                else
                    drawingtest::paintAlone(*w.component);
            }
        });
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
        EXPECT_EQ(testsupport::errorLines(printed), 1) << printed;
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

// A drawing hook runs on every repaint, so a failing one prints its error line the first time
// only, per widget and hook, and once more after the widget's script changes; it is still
// called every time. A failing onClick reports every click.
TEST_F(WidgetScript, AFailingDrawingHookReportsOncePerWidgetAndHookUntilItsScriptChanges)
{
    struct Case
    {
        const char* element;
        const char* script;
        int failingHooks;
        int callsPerPaint;
        bool reportsEveryFailure;
    };
    const Case cases[] = {
        { "container", "function drawComponentBasedWidget() calls = calls + 1 error('broken') end", 1, 1, false },
        { "label", "function drawLabel() calls = calls + 1 error('broken') end", 1, 1, false },
        { "text-button", "function drawButtonBackground() calls = calls + 1 error('broken') end", 1, 1, false },
        { "text-button",
          "function drawButtonBackground() calls = calls + 1 error('broken') end\n"
          "function drawButtonText() calls = calls + 1 error('broken') end",
          2, 2, false },
        { "text-button", "drawButtonText = nil\nfunction drawButtonBackground() calls = calls + 1 end", 1, 1, false },
        { "container", "function onClick() calls = calls + 1 error('broken') end", 1, 1, true },
    };
    const std::string errorLine = "Orva: ERROR: ";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.script);
        const juce::String script = juce::String("calls = 0\n") + c.script;
        auto node = makeNode(c.element, { { "width", "40" }, { "height", "20" } });
        node.setProperty(IDs::Lua, script, nullptr);
        std::string printed;
        const auto first = buildScripted(node, printed);
        const auto second = buildScripted(node.createCopy(), printed);
        ASSERT_EQ(printed, "");

        for (int round = 1; round <= 2; ++round)
        {
            SCOPED_TRACE(round);
            for (const auto* w : { &first, &second })
            {
                const auto firstPaints = exercise(*w, script, 3);
                EXPECT_EQ(testsupport::occurrences(firstPaints, errorLine), c.reportsEveryFailure ? 3 : c.failingHooks) << firstPaints;
                EXPECT_EQ(firstPaints.rfind(errorLine, 0), 0u) << firstPaints;
                const auto laterPaints = exercise(*w, script, 2);
                EXPECT_EQ(testsupport::occurrences(laterPaints, errorLine), c.reportsEveryFailure ? 2 : 0) << laterPaints;
                EXPECT_EQ(globalText(w->widget->luaState, "calls"), juce::String(5 * c.callsPerPaint));
            }
            // The same text again is a new run of the script, which sets calls to 0 again.
            for (const auto* w : { &first, &second })
                w->widget->state.sendPropertyChangeMessage(IDs::Lua);
        }
    }
}

// A hook that runs past the budget is stopped with one error line and is not called again,
// while the widget's other hooks go on, until the widget's script changes.
TEST_F(WidgetScript, AHookPastTheBudgetIsStoppedUntilItsScriptChanges)
{
    HangGuard guard("widget hooks past the budget");
    struct Case
    {
        const char* element;
        const char* script;
    };
    const char* const forever = "while true do pcall(function() while true do end end) end";
    const Case cases[] = {
        { "container", "function drawComponentBasedWidget() calls = calls + 1 %s end" },
        { "label", "function drawLabel() calls = calls + 1 %s end" },
        { "text-button", "function drawButtonBackground() calls = calls + 1 %s end\n"
                         "function drawButtonText() others = others + 1 end" },
        { "text-button", "function drawButtonText() calls = calls + 1 %s end\n"
                         "function drawButtonBackground() others = others + 1 end" },
        { "container", "function onClick() calls = calls + 1 %s end" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.script);
        const juce::String script = "calls = 0\nothers = 0\n" + juce::String(c.script).replace("%s", forever);
        auto node = makeNode(c.element, { { "width", "40" }, { "height", "20" } });
        node.setProperty(IDs::Lua, script, nullptr);
        std::string printed;
        const auto w = buildScripted(node, printed);
        ASSERT_EQ(printed, "");
        // Counted in instructions, so that nothing here depends on the clock.
        w.widget->luaState.setBudget({ std::chrono::milliseconds(0), 100000 });

        for (int round = 1; round <= 2; ++round)
        {
            SCOPED_TRACE(round);
            const auto output = exercise(w, script, 3);
            EXPECT_EQ(testsupport::errorLines(output), 1) << output;
            EXPECT_EQ(testsupport::occurrences(output, "script stopped"), 1) << output;
            EXPECT_EQ(globalText(w.widget->luaState, "calls"), "1");
            if (juce::String(c.element) == "text-button")
            {
                EXPECT_EQ(globalText(w.widget->luaState, "others"), "3");
            }
            node.sendPropertyChangeMessage(IDs::Lua);
        }
    }
}

// The editor's own budget, on the clock: a node script that never ends cannot hang the
// building of its widget.
TEST_F(WidgetScript, ANodeScriptThatNeverEndsIsStoppedByTheEditorsBudget)
{
    HangGuard guard("a node script past the editor's budget");
    std::string printed;
    const auto widget = build(makeNode(IDs::Placeholder, { { "lua", "while true do end" }, { "width", "40" } }), printed);
    EXPECT_EQ(testsupport::errorLines(printed), 1) << printed;
    EXPECT_NE(printed.find("script stopped: it ran longer than 250 ms"), std::string::npos) << printed;
    EXPECT_EQ(widget->getWidth(), 40);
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
