#include "HangGuard.h"
#include "LuaFixture.h"

#include <chrono>
#include <string>

namespace
{
using std::chrono::milliseconds;

// Counted in instructions, so that no result depends on the speed of the machine.
constexpr std::int64_t budgetInstructions = 100000;

class Budget : public LuaFixture
{
protected:
    void SetUp() override { lua.luaState.setBudget({ milliseconds(0), budgetInstructions }); }

    int globalInt(const char* name) { return lua.luaState.getField<int>("_G", name); }
};

// Bodies that never end on their own, most of them trying another way round the stop.
const char* const neverEnding[] = {
    "while true do end",
    "for i = 1, math.huge do end",
    "local function f() return f() end return f()", // runaway recursion as tail calls: no stack grows
    "local function f() pcall(f) pcall(f) end f()", // recursion under pcall, doubling at every level
    "while true do pcall(function() while true do end end) end",
    "while true do local ok, e = pcall(function() while true do end end) if not ok then error(e) end end",
    "while true do xpcall(function() while true do end end, function(m) while true do end end) end",
    "load('while true do end')()",
    "string.gsub(string.rep('a', 100), '.', function() while true do end end)",
    "table.sort({ 3, 2, 1 }, function() while true do end end)",
    "local t = setmetatable({}, { __index = function() while true do end end }) return t.x",
};

TEST_F(Budget, AScriptThatNeverEndsIsStoppedWithOneErrorLine)
{
    HangGuard guard("a script past its budget");
    for (const auto* body : neverEnding)
    {
        SCOPED_TRACE(body);

        const auto asChunk = run(body);
        EXPECT_EQ(testsupport::errorLines(asChunk), 1) << asChunk;
        EXPECT_TRUE(startsWith(asChunk, "Orva: ERROR: ")) << asChunk;
        EXPECT_EQ(testsupport::occurrences(asChunk, "script stopped: it ran more than 100000 instructions"), 1) << asChunk;

        ASSERT_EQ(run(std::string("function hook() ") + body + " end"), "");
        const auto outcome = lua.luaState.tryCall("hook").outcome;
        EXPECT_TRUE(outcome.wasStopped());
        EXPECT_NE(outcome.message.find("script stopped"), std::string::npos) << outcome.message;
        const auto asCall = capturedStdout([&] { lua.luaState.call("hook"); });
        EXPECT_EQ(testsupport::errorLines(asCall), 1) << asCall;

        // The next call starts afresh, with the whole budget.
        EXPECT_EQ(run("after = 1"), "");
        EXPECT_EQ(globalInt("after"), 1);
        EXPECT_EQ(stackTop(), 0);
    }
}

// The budget is per call from outside: many calls that each stay within it all finish, however
// much they run together, and one call past it is stopped.
TEST_F(Budget, EveryCallFromOutsideHasTheWholeBudget)
{
    ASSERT_EQ(run("runs = 0\n"
                  "function work(n) for i = 1, n do end runs = runs + 1 end"),
              "");
    const auto within = capturedStdout([&] {
        for (int i = 0; i < 20; ++i)
            EXPECT_TRUE(lua.luaState.tryCall("work", budgetInstructions * 6 / 10).outcome.succeeded());
    });
    EXPECT_EQ(within, "");
    EXPECT_EQ(globalInt("runs"), 20);

    EXPECT_TRUE(lua.luaState.tryCall("work", budgetInstructions * 3 / 2).outcome.wasStopped());
    EXPECT_EQ(globalInt("runs"), 20);
}

// A bound function that calls back into the state runs within the outer call: the nested call
// neither gets a budget of its own nor reports the stop, and the outer call does not go on.
TEST_F(Budget, NestedCallsShareTheOutermostCallsBudget)
{
    HangGuard guard("a nested script past its budget");
    lua.luaState.setFunction("reenter", [this](const std::string& name) { lua.luaState.call(name.c_str()); });
    ASSERT_EQ(run("function short() for i = 1, 1000 do end end\n"
                  "function spin() while true do end end\n"
                  "function manyShortCalls() while true do reenter('short') end end\n"
                  "function oneEndlessCall() reenter('spin') after = true end"),
              "");

    for (const char* outer : { "manyShortCalls", "oneEndlessCall" })
    {
        SCOPED_TRACE(outer);
        LuaOutcome outcome;
        const auto output = capturedStdout([&] { outcome = lua.luaState.tryCall(outer).outcome; });
        EXPECT_TRUE(outcome.wasStopped());
        EXPECT_EQ(output, "");
        EXPECT_EQ(testsupport::errorLines(capturedStdout([&] { lua.luaState.call(outer); })), 1);
    }
    EXPECT_EQ(globalInt("after"), 0);
}

TEST(BudgetUnset, AStateWithoutABudgetRunsAsLongAsItsScriptDoes)
{
    Lua lua;
    const auto output = capturedStdout([&] { lua.runLuaCode("for i = 1, 3000000 do end done = true"); });
    EXPECT_EQ(output, "");
    EXPECT_TRUE(lua.luaState.getField<bool>("_G", "done"));
}

// The clock only has to move on: the loop never ends without it.
TEST(BudgetClock, ATimeBudgetStopsALoopThatNeverEnds)
{
    HangGuard guard("a script past its time budget");
    Lua lua;
    lua.luaState.setBudget({ milliseconds(1), 0 });
    const auto output = capturedStdout([&] { lua.runLuaCode("while true do pcall(function() while true do end end) end"); });
    EXPECT_TRUE(output.rfind("Orva: ERROR: ", 0) == 0) << output;
    EXPECT_NE(output.find("script stopped: it ran longer than 1 ms"), std::string::npos) << output;
}
} // namespace
