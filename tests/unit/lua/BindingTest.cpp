/*
 * Tests how C++ callables become Lua functions through LuaState::setFunction and setTableFunction:
 * members bound to an object, lambdas, std::function and callables with many parameters. Each
 * Binding test registers callables, drives them from script text through run() or from C++ through
 * call<T>(), then checks results, converted arguments, the bound object's state and that the Lua
 * stack is back at zero. Further tests cover replacing globals, refusing a table name that holds a
 * non-table, turning C++ exceptions into Lua errors that scripts can catch, and the lifetime of
 * the boxes that hold the callables once the collector or the state's closing frees them.
 */
#include "LuaFixture.h"

#include <functional>
#include <memory>
#include <vector>

namespace
{
// Stands for an editor object whose members scripts call.
struct Recorder
{
    // Each member exercises one conversion: int results stay Lua integers, double results become
    // floats, a void member gives no results and bool parameters read by truthiness.
    int add(int a, int b) { return a + b; }
    void remember(const std::string& text) { remembered = text; }
    double scaled(double value) const { return value * factor; }
    bool negate(bool on) noexcept { return !on; }
    juce::String echo(const juce::String& text) { return text; }
    float half(float value) { return value / 2.0f; }

    std::string remembered;
    // Read through the bound pointer on every call, so changing it after registration changes what
    // scaled returns.
    double factor = 1.5;
};

class Binding : public LuaFixture
{
protected:
    // Lives in the fixture, so the pointer bound to it outlives every call a test makes.
    Recorder recorder;
};

TEST_F(Binding, MemberFunctionsBecomeGlobalsBoundToTheirObject)
{
    auto& state = lua.luaState;
    EXPECT_TRUE(state.setFunction("add", &recorder, &Recorder::add));
    EXPECT_TRUE(state.setFunction("remember", &recorder, &Recorder::remember));
    EXPECT_TRUE(state.setFunction("scaled", &recorder, &Recorder::scaled));
    EXPECT_TRUE(state.setFunction("negate", &recorder, &Recorder::negate));
    EXPECT_TRUE(state.setFunction("echo", &recorder, &Recorder::echo));
    EXPECT_TRUE(state.setFunction("half", &recorder, &Recorder::half));

    // The script checks Lua subtypes as well as values: add gives an integer and scaled a float,
    // negate(1) shows that any value other than nil or false reads as true, and select('#',
    // remember('x')) == 0 shows that a void member pushes no results.
    EXPECT_EQ(run("assert(add(2, 3) == 5 and math.type(add(2, 3)) == 'integer')\n"
                  "remember('gr\xc3\xbc\xc3\x9f')\n"
                  "assert(scaled(2) == 3.0 and math.type(scaled(2)) == 'float')\n"
                  "assert(negate(false) == true and negate(1) == false)\n"
                  "assert(echo('\xe2\x82\xac') == '\xe2\x82\xac')\n"
                  "assert(half(3) == 1.5)\n"
                  "assert(select('#', remember('x')) == 0)\n"
                  "remember('last')"),
              "");
    EXPECT_EQ(recorder.remembered, "last");

    recorder.factor = 10.0; // bound to the object, not to a copy of it
    EXPECT_EQ(state.call<double>("scaled", 2), 20.0);
    // A call from C++ must pop what it pushed, whatever it returned.
    EXPECT_EQ(stackTop(), 0);
}

TEST_F(Binding, ArgumentsAreConvertedByTheScriptValueRules)
{
    // Starts from values no case produces, so a field the call failed to write would show.
    struct Received
    {
        int asInt = -99;
        juce::uint32 asColour = 99;
        std::string asString = "unset";
        double asDouble = -99.0;
        float asFloat = -99.0f;
        bool asBool = false;
    } received;
    // One parameter of each type, all fed the same script value, so each case shows how one Lua
    // value converts to all six types.
    lua.luaState.setFunction("probe", [&](int i, juce::uint32 colour, std::string s, double d, float f, bool b) {
        received = { i, colour, std::move(s), d, f, b };
    });

    struct Case
    {
        const char* lua;
        int asInt;
        const char* asString;
        double asDouble;
        bool asBool;
    };
    // Numbers round half away from zero for int: 2.5 gives 3 and -2.5 gives -3. Numeric strings
    // convert like numbers, while 'abc', tables and booleans give 0. 0xFF00FF00 (4278255360) keeps
    // its bit pattern in int, where it wraps negative, and in uint32. Only nil and false read as
    // false, and only strings and numbers have text.
    const Case cases[] = {
        { "42", 42, "42", 42.0, true },
        { "2.5", 3, "2.5", 2.5, true },
        { "-2.5", -3, "-2.5", -2.5, true },
        { "'7'", 7, "7", 7.0, true },
        { "'2.5'", 3, "2.5", 2.5, true },
        { "0xFF00FF00", static_cast<int>(0xFF00FF00u), "4278255360", 4278255360.0, true },
        { "4278190080.0", static_cast<int>(0xFF000000u), "4278190080.0", 4278190080.0, true },
        { "0", 0, "0", 0.0, true },
        { "''", 0, "", 0.0, true },
        { "'abc'", 0, "abc", 0.0, true },
        { "{}", 0, "", 0.0, true },
        { "true", 0, "", 0.0, true },
        { "false", 0, "", 0.0, false },
        { "nil", 0, "", 0.0, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.lua);
        const std::string v = c.lua;
        // Six copies of the expression fill the six parameters; 'extra' and {} beyond them must be
        // ignored without an error.
        ASSERT_EQ(run("probe(" + v + ", " + v + ", " + v + ", " + v + ", " + v + ", " + v + ", 'extra', {})"), "");
        EXPECT_EQ(received.asInt, c.asInt);
        EXPECT_EQ(received.asColour, static_cast<juce::uint32>(c.asInt));
        EXPECT_EQ(received.asString, c.asString);
        EXPECT_EQ(received.asDouble, c.asDouble);
        EXPECT_EQ(received.asFloat, static_cast<float>(c.asDouble));
        EXPECT_EQ(received.asBool, c.asBool);
    }

    // With no arguments, every parameter reads nil and takes the nil row's values.
    ASSERT_EQ(run("probe()"), ""); // missing arguments read as nil
    EXPECT_EQ(received.asInt, 0);
    EXPECT_EQ(received.asString, "");
    EXPECT_EQ(received.asDouble, 0.0);
    EXPECT_FALSE(received.asBool);
}

TEST_F(Binding, LambdasStdFunctionsAndManyParameters)
{
    std::function<std::string(const std::string&)> shout = [](const std::string& s) { return s + "!"; };
    lua.luaState.setFunction("shout", shout);
    lua.luaState.setFunction("sum9", [](int a, int b, int c, int d, int e, int f, int g, int h, int i) {
        return a + b + c + d + e + f + g + h + i;
    });
    int counter = 0;
    // The lambda is copied into the state with its captured counter, so the count carries over
    // between calls (1, then 2) while the local counter stays 0.
    lua.luaState.setFunction("count", [counter]() mutable { return ++counter; });

    EXPECT_EQ(lua.luaState.call<std::string>("shout", "hey"), "hey!");
    EXPECT_EQ(lua.luaState.call<int>("sum9", 1, 2, 3, 4, 5, 6, 7, 8, 9), 45);
    EXPECT_EQ(run("assert(count() == 1 and count() == 2)"), "");
}

TEST_F(Binding, TableFieldsCreateTheTableOrJoinTheExistingOne)
{
    auto& state = lua.luaState;
    // Fresh does not exist yet, so the registration creates the table.
    EXPECT_TRUE(state.setTableFunction("Fresh", "add", &recorder, &Recorder::add));
    EXPECT_EQ(run("assert(type(Fresh) == 'table' and Fresh.add(1, 2) == 3)"), "");

    // original keeps a reference to the existing table, so the test can tell joining the table
    // from replacing it.
    ASSERT_EQ(run("Settings = { keep = 'yes' }; original = Settings"), "");
    EXPECT_TRUE(state.setTableFunction("Settings", "echo", &recorder, &Recorder::echo));
    EXPECT_TRUE(state.setTableFunction("Settings", "twice", [](int x) { return 2 * x; }));
    EXPECT_EQ(run("assert(rawequal(Settings, original) and Settings.keep == 'yes')\n"
                  "assert(Settings.echo('a') == 'a' and Settings.twice(4) == 8)"),
              "");
    EXPECT_EQ(stackTop(), 0);
}

TEST_F(Binding, RegistrationReplacesAnEarlierGlobal)
{
    ASSERT_EQ(run("function add() return 'script' end"), "");
    lua.luaState.setFunction("add", &recorder, &Recorder::add);
    // The script's add is replaced: the result is 20 + 22 from the bound member, not the string
    // 'script'.
    EXPECT_EQ(lua.luaState.call<int>("add", 20, 22), 42);
}

TEST_F(Binding, ATableNameHoldingANonTableIsReportedAndTheStateGoesOn)
{
    // Settings holds a number, so adding a field to it must fail.
    ASSERT_EQ(run("Settings = 5"), "");
    bool registered = true;
    const auto output = capturedStdout([&] { registered = lua.luaState.setTableFunction("Settings", "add", &recorder, &Recorder::add); });
    EXPECT_FALSE(registered);
    // One error line, an empty stack and a working state, as the tonumber call that follows shows.
    EXPECT_TRUE(startsWith(output, "Orva: ERROR: attempt to index a number value\n")) << output;
    EXPECT_EQ(testsupport::errorLines(output), 1);
    EXPECT_EQ(stackTop(), 0);
    EXPECT_EQ(lua.luaState.call<int>("tonumber", "6"), 6);
}

TEST_F(Binding, ExceptionsBecomeLuaErrorsThatScriptsCanCatch)
{
    lua.luaState.setFunction("failStd", []() { throw std::runtime_error("native failure"); });
    // Throws an int, which is no std::exception, so only the generic message can describe it.
    lua.luaState.setFunction("failOther", []() -> int { throw 5; });

    EXPECT_EQ(run("local ok, message = pcall(failStd)\n"
                  "assert(not ok and message == 'native failure')\n"
                  "ok, message = pcall(failOther)\n"
                  "assert(not ok and message == 'caught (...) exception')"),
              "");

    // Uncaught, the error ends the chunk before reached is set and prints the message with a
    // traceback; the assert in the next run shows the rest never ran.
    const auto output = run("failStd() reached = true");
    EXPECT_EQ(output, "Orva: ERROR: native failure\n"
                      "stack traceback:\n"
                      "\t[C]: in function 'failStd'\n"
                      "\t[string \"failStd() reached = true\"]:1: in main chunk\n");
    EXPECT_EQ(run("assert(reached == nil)"), "");
}

TEST(BindingLifetime, TheStateOwnsItsCallables)
{
    // Each registration copies its lambda, and with it the shared_ptr, into the state: the local
    // token plus two copies give a count of 3. Dropping first and collecting frees one copy, and
    // closing the state frees the other.
    auto token = std::make_shared<int>(0);
    {
        Lua lua;
        lua.luaState.setFunction("first", [token]() { return *token; });
        lua.luaState.setFunction("second", [token]() { return *token; });
        EXPECT_EQ(token.use_count(), 3);

        lua.runLuaCode("first = nil; collectgarbage()");
        EXPECT_EQ(token.use_count(), 2);
    }
    EXPECT_EQ(token.use_count(), 1);
}

// A finaliser that the collector starts at Lua's C stack limit fails before it runs, and Lua
// then frees the object without calling it again: a box's finaliser that fails so must not
// leak the box. (Editor fuzz: seed 20240611, cases 18310 and 6387, where a hook recursed
// through pcall while the collector finalised the boxes of a previous paint.)
TEST(BindingLifetime, ABoxWhoseFinaliserCouldNotRunIsDeletedWhenTheStateCloses)
{
    auto token = std::make_shared<int>(0);
    std::string failure;
    {
        Lua lua;
        lua.luaState.setFunction("held", [token]() { return *token; });
        lua.luaState.setFunction("note", [&failure](std::string message) { failure = message; });
        // One reference is the local token's and one belongs to the copy held by the state.
        EXPECT_EQ(token.use_count(), 2);
        // At the deepest level a pcall reaches, one more C call is one too many: the
        // collector's call of the box's finaliser there fails, which collectgarbage raises.
        const auto output = capturedStdout([&] {
            // When the pcall one level down fails, deep forces a collection at that depth. The
            // finaliser failure that collectgarbage raises propagates to the pcall above, whose
            // message mentions __gc and goes to note.
            lua.runLuaCode("held = nil\n"
                           "local function deep()\n"
                           "  local ok, message = pcall(deep)\n"
                           "  if ok then return end\n"
                           "  if message:find('__gc') then note(message) else collectgarbage() end\n"
                           "end\n"
                           "pcall(deep)\n"
                           "collectgarbage()");
        });
        EXPECT_EQ(output, "");
        EXPECT_NE(failure.find("error in __gc metamethod (C stack overflow)"), std::string::npos) << failure;
        EXPECT_EQ(token.use_count(), 2); // freed by Lua, its box never deleted
    }
    EXPECT_EQ(token.use_count(), 1);
}

// Lua finalises newest first. `late` is registered after the guard table, so closing the state
// deletes its box before the guard's finaliser calls it; `report`, older than the guard, is
// still there to say what the call gave back.
TEST(BindingLifetime, AFinaliserCallingAFunctionWhoseBoxIsGoneGetsNothing)
{
    int lateCalls = 0;
    std::vector<int> reported;
    {
        Lua lua;
        lua.luaState.setFunction("report", [&reported](int count) { reported.push_back(count); });
        lua.runLuaCode("guard = setmetatable({}, { __gc = function()\n"
                       "  report(select('#', late()))\n"
                       "  report(select('#', late(1, 2)))\n"
                       "end })");
        lua.luaState.setFunction("late", [&lateCalls](int) {
            ++lateCalls;
            return 7;
        });
        // One call shows late works before the state closes; the counter is then reset, so that
        // only calls made by the guard's finaliser would count.
        ASSERT_EQ(lua.luaState.call<int>("late", 0), 7);
        lateCalls = 0;
    }
    EXPECT_EQ(lateCalls, 0);
    EXPECT_EQ(reported, (std::vector<int> { 0, 0 })) << "the finaliser ran to its end and got no values";
}
} // namespace
