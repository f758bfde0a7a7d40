// Widget scripts whose hooks fail, recurse without end, collect garbage or leave finalisers
// behind, painted, clicked, replaced and closed.
#include "CheckedCanvas.h"
#include "ContainerBasedWidget.h"
#include "FuzzRun.h"
#include "MouseGestures.h"
#include "OutputCount.h"
#include "StdoutCapture.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using fuzz::CaseRandom;

struct Kind
{
    const char* element;
    std::vector<const char*> hooks; // the drawing hooks its paint calls
    bool clickRunsOnClick;
};

const Kind kinds[] = {
    { "text-button", { "drawButtonBackground", "drawButtonText" }, true },
    { "label", { "drawLabel" }, false },
    { "static-decoration", { "drawComponentBasedWidget" }, true },
    { "placeholder", { "drawComponentBasedWidget" }, true },
    { "toggle-button", {}, true },
    { "analog-knob", {}, false },
};

// Bodies that end, one way or another.
const char* const endingBodies[] = {
    "setColour(0xff336699) fillRect(0, 0, 10, 10) drawText('hook', 0, 0, 40, 12, Justification.centred, false)",
    "error('boom')",
    "error()",
    "error({})",
    "error(setmetatable({}, {__tostring = function() error('again') end}))",
    "undefinedFunction()",
    "local t = nil; t.x = 1",
    "local function deep(n) return pcall(deep, n + 1) end deep(1)",
    "local function deep(n) if n > 0 then return 1 + deep(n - 1) end return 0 end deep(20000)",
    "return setmetatable({}, {__index = function(t, k) return t[k] end}).x",
    "collectgarbage()",
    "collectgarbage('step')",
    "collectgarbage('step', 1000) setColour(1)",
    "for i = 1, 40 do setmetatable({}, gcmeta) end collectgarbage()",
    "for i = 1, 5 do setmetatable({}, drawmeta) end collectgarbage('step')",
    "HOOK = nil",
    "setmetatable(_G, {__index = function(t, k) return t[k] end}) return missingGlobal",
    "return 1, 2, 3",
    "coroutine.wrap(function() setColour(1) end)()",
    "for i = 1, 3000 do fillRect(i % 7, 0, 1, 1) end",
    "local s = string.rep('x', 1 << 20) drawText(s:sub(1, 3000), 0, 0, 10, 10, 1, false)",
};

// Bodies that never return unless a budget stops them, or recurse until Lua's stack runs out
// of its million slots, which takes long enough to count as a hang.
const char* const loopingBodies[] = {
    "local function deep(n) return 1 + deep(n + 1) end deep(1)",
    "while true do end",
    "repeat until false",
    "while true do pcall(function() while true do end end) end",
    "local function f() return f() end f()",
    "for i = 1, math.maxinteger do end",
    "while true do local ok = pcall(error, 'x') end",
    "while true do collectgarbage('step') end",
};

// Objects whose finalisers call drawing functions or the collector, or fail; some held in
// globals until the state closes, some garbage at once.
const char* const finalisers[] = {
    "keepDrawing = setmetatable({}, {__gc = function() pcall(setColour, 0xff00ff00) pcall(fillRect, 0, 0, 4, 4) end})",
    "setmetatable({}, {__gc = function() pcall(setColour, 0) pcall(drawText, 'x', 0, 0, 4, 4, 1, false) end})",
    "keepStepping = setmetatable({}, {__gc = function() collectgarbage('step') end})",
    "keepCollecting = setmetatable({}, {__gc = function() collectgarbage() end})",
    "for i = 1, 20 do setmetatable({}, gcmeta) end",
    "keepMany = {} for i = 1, 20 do keepMany[i] = setmetatable({}, gcmeta) end",
    "setmetatable({}, {__gc = function(o) resurrected = o end})",
    "keepFailing = setmetatable({}, {__gc = function() error('in finaliser') end})",
    "keepDraw = {} for i = 1, 10 do keepDraw[i] = setmetatable({}, drawmeta) end",
};

enum class Click
{
    counts,
    fails,
    loops
};

std::string script(CaseRandom& random, const Kind& kind, bool withLoops, Click click)
{
    std::ostringstream code;
    code << "gcmeta = {__gc = function() collectgarbage('step') end}\n"
            "drawmeta = {__gc = function() pcall(setColour, 0xffff0000) pcall(fillEllipse, 0, 0, 3, 3) end}\n";
    for (auto count = random.below(4); count > 0; --count)
        code << random.pick(finalisers) << "\n";
    for (const auto* hook : kind.hooks)
    {
        if (random.chance(0.15))
            continue; // the default hook stays
        std::string body = withLoops && random.chance(0.5) ? random.pick(loopingBodies) : random.pick(endingBodies);
        if (const auto at = body.find("HOOK"); at != std::string::npos)
            body.replace(at, 4, hook);
        code << "function " << hook << "(...)\n  " << body << "\nend\n";
    }
    switch (click)
    {
        // Raw access: a hook may have given the globals an __index that fails.
        case Click::counts: code << "function onClick() rawset(_G, 'clicks', (rawget(_G, 'clicks') or 0) + 1) end\n"; break;
        case Click::fails: code << "function onClick() error('click failed') end\n"; break;
        case Click::loops: code << "function onClick() " << random.pick(loopingBodies) << " end\n"; break;
    }
    return code.str();
}

// A finaliser's error surfaces once, in whatever call the collector ran in; it is no hook's.
int finaliserReports(const std::string& output)
{
    return testsupport::occurrences(output, "Orva: ERROR: error in __gc metamethod");
}

int errorReports(const std::string& output)
{
    return testsupport::errorLines(output) - finaliserReports(output);
}

struct Planned
{
    const Kind* kind;
    Click click;
};

// Every widget's calls get a budget of instructions rather than time, so that a stop does not
// depend on the machine's speed.
void limitScripts(juce::Component& component)
{
    if (auto* widget = dynamic_cast<ValueTreeWidget*>(&component))
        widget->luaState.setBudget({ std::chrono::milliseconds(0), 100000 });
    for (auto* child : component.getChildren())
        limitScripts(*child);
}

void runCase(fuzz::FuzzRun& run, CaseRandom& random, bool withLoops)
{
    std::vector<Planned> planned;
    std::ostringstream xml;
    std::ostringstream description;
    xml << "<panel width=\"200\" height=\"90\">";
    std::vector<juce::String> scripts;
    for (auto count = 1 + random.below(3); count > 0; --count)
    {
        const auto& kind = random.pick(kinds);
        const auto roll = random.below(10);
        const auto click = roll < 4 ? Click::fails : roll < 6 && withLoops ? Click::loops : Click::counts;
        planned.push_back({ &kind, click });
        const auto code = script(random, kind, withLoops, click);
        scripts.push_back(juce::String::fromUTF8(code.c_str()));
        const auto index = static_cast<int>(planned.size()) - 1;
        xml << "<" << kind.element << " x=\"" << 60 * index << "\" y=\"" << 20 * index
            << "\" width=\"60\" height=\"30\" text=\"w\" frames=\"1\"/>";
        description << "-- " << kind.element << "\n" << code;
    }
    xml << "</panel>";
    // What the widgets run when their `lua` changes later.
    std::vector<juce::String> replacements;
    for (const auto& p : planned)
        replacements.push_back(juce::String::fromUTF8(script(random, *p.kind, withLoops, p.click).c_str()));
    for (std::size_t i = 0; i < planned.size(); ++i)
        description << "-- later, " << planned[i].kind->element << "\n" << replacements[i];
    run.describe(description.str());

    auto tree = juce::ValueTree::fromXml(xml.str());
    for (int i = 0; i < tree.getNumChildren(); ++i)
        tree.getChild(i).setProperty("lua", scripts[static_cast<std::size_t>(i)], nullptr);

    int hooks = 0;
    for (const auto& p : planned)
        hooks += static_cast<int>(p.kind->hooks.size());

    juce::Component top;
    top.setSize(200, 90);
    top.setVisible(true);
    std::unique_ptr<ContainerBasedWidget> panel;
    capturedStdout([&] {
        panel = std::make_unique<ContainerBasedWidget>(nullptr, tree, nullptr, nullptr, "root");
        top.addAndMakeVisible(*panel);
        testsupport::mouse::keepPopupsIn(*panel, top);
    });
    if (withLoops)
        limitScripts(*panel);

    auto paintRepeatedly = [&](const char* when) {
        const auto output = capturedStdout([&] {
            for (int i = 0; i < 3; ++i)
            {
                testsupport::Canvas canvas(200, 90);
                top.paintEntireComponent(canvas.graphics(), true);
            }
        });
        // A failing drawing hook is reported once, not at every repaint.
        EXPECT_LE(errorReports(output), hooks) << "over three paints " << when << ":\n" << output.substr(0, 2000);
    };
    paintRepeatedly("after the build");

    // One click is one call of onClick at most, which ends one way and prints one line at most.
    // A finaliser's error that Lua raises in that call (its allocations ran the collector) ends
    // the call in place of whatever the hook would have done, and is the click's line: a click
    // whose onClick fails prints exactly one line, its own or a finaliser's. A click whose
    // onClick loops prints one line until it is stopped (the stop's, which a stopped call
    // prints whatever ended it), and none once stopped, since it is not run again. Any other
    // click prints no line of its own.
    for (int i = 0; i < panel->widgets.size(); ++i)
    {
        auto* widget = panel->widgets[i];
        const auto& p = planned[static_cast<std::size_t>(i)];
        const auto count = static_cast<int>(random.below(3));
        bool stopped = false;
        for (int n = 0; n < count; ++n)
        {
            const auto output = capturedStdout([&] { testsupport::mouse::click(*widget, { 5.0f, 5.0f }); });
            const auto lines = testsupport::errorLines(output);
            const auto own = errorReports(output);
            const auto where = "click " + std::to_string(n + 1) + " on widget " + std::to_string(i) + ":\n"
                               + output.substr(0, 2000);
            if (!p.kind->clickRunsOnClick)
                EXPECT_EQ(lines, 0) << where;
            else if (p.click == Click::fails)
                EXPECT_EQ(lines, 1) << where;
            else if (p.click == Click::loops)
            {
                EXPECT_EQ(lines, stopped ? 0 : 1) << where;
                stopped = stopped || own == 1;
            }
            else
            {
                EXPECT_EQ(own, 0) << where;
                EXPECT_LE(lines, 1) << where;
            }
        }
    }

    capturedStdout([&] {
        for (int i = 0; i < tree.getNumChildren(); ++i)
            tree.getChild(i).setProperty("lua", replacements[static_cast<std::size_t>(i)], nullptr);
    });
    paintRepeatedly("after the scripts changed");

    // Closing the states runs whatever finalisers are left.
    capturedStdout([&] { panel.reset(); });
}
} // namespace

TEST(HookScriptFuzz, FailingRecursingAndCollectingHooksAreReportedOnceAndCloseCleanly)
{
    fuzz::FuzzRun run(150);
    run.run([&](CaseRandom& random, const fuzz::CaseId&) { runCase(run, random, false); });
}

TEST(HookScriptFuzz, HooksThatNeverReturnAreStoppedOnceAndNotCalledAgain)
{
    fuzz::FuzzRun run(40);
    run.run([&](CaseRandom& random, const fuzz::CaseId&) { runCase(run, random, true); });
}

// Cases that once failed, run in every suite: a box that a finaliser which could not run left
// behind (seed 20240611, cases 18310 and 6387, under LeakSanitizer), and clicks whose call a
// finaliser's error ended (seed 4242 case 10133, seed 97 case 22762, seed 1 case 3401 of the
// hooks that loop). When the collector runs varies from state to state, so each runs a few
// times.
TEST(HookScriptFuzz, CasesThatOnceFailedPass)
{
    struct Case
    {
        std::uint32_t seed;
        long long index;
        bool withLoops;
    };
    const Case cases[] = {
        { 20240611u, 18310, false }, { 20240611u, 6387, false }, { 4242u, 10133, false },
        { 97u, 22762, false },       { 1u, 3401, true },
    };
    fuzz::FuzzRun run(0);
    for (const auto& c : cases)
        for (int time = 0; time < 3; ++time)
        {
            SCOPED_TRACE("seed " + std::to_string(c.seed) + " case " + std::to_string(c.index));
            CaseRandom random(c.seed, c.index);
            runCase(run, random, c.withLoops);
        }
}
