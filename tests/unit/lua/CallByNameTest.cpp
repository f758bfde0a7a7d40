/*
 * Tests LuaState::call<T> by name: calling a global with C++ arguments and reading its result as
 * int, uint32, juce::String, std::string, double, float or bool. The fixture defines two script
 * helpers: value evaluates a Lua expression given as text, so each case can produce any result,
 * and describe reports the Lua type and text of each argument it receives. The tests check the
 * conversion rules for results, float saturation that bound parameters share, how each C++
 * argument type is pushed, and that each failing call prints one report, gives the default value
 * and leaves the stack empty.
 */
#include "LuaFixture.h"

#include <cmath>
#include <limits>

namespace
{
class CallByName : public LuaFixture
{
protected:
    void SetUp() override
    {
        // value compiles 'return ' plus the code on each call; describe uses math.type so that
        // integers and floats show apart, falling back to type for everything else.
        ASSERT_EQ(run("function value(code) return load('return ' .. code)() end\n"
                      "function describe(...)\n"
                      "  local out = {}\n"
                      "  for i = 1, select('#', ...) do\n"
                      "    local v = select(i, ...)\n"
                      "    out[#out + 1] = (math.type(v) or type(v)) .. ':' .. tostring(v)\n"
                      "  end\n"
                      "  return table.concat(out, ',')\n"
                      "end"),
                  "");
    }
};

TEST_F(CallByName, ResultsAreConvertedByTheScriptValueRules)
{
    struct Case
    {
        const char* lua;
        int asInt;
        const char* asString;
        double asDouble;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // 2.5 rounds to 3 and 2.4999 to 2. ' 7.5 ' converts despite its spaces while '7 apples' gives
    // 0. nil, true, {} and print have no text, so they read as the empty string. 0x1FFFFFFFF has
    // all low 32 bits set, so it reads as -1. 1/0 and 2^64 fall outside int and give 0, while
    // their text is Lua's own formatting.
    const Case cases[] = {
        { "42", 42, "42", 42.0 },
        { "2.5", 3, "2.5", 2.5 },
        { "-2.5", -3, "-2.5", -2.5 },
        { "2.4999", 2, "2.4999", 2.4999 },
        { "3.0", 3, "3.0", 3.0 },
        { "'7'", 7, "7", 7.0 },
        { "' 7.5 '", 8, " 7.5 ", 7.5 },
        { "'0x10'", 16, "0x10", 16.0 },
        { "'abc'", 0, "abc", 0.0 },
        { "'7 apples'", 0, "7 apples", 0.0 },
        { "nil", 0, "", 0.0 },
        { "true", 0, "", 0.0 },
        { "{}", 0, "", 0.0 },
        { "print", 0, "", 0.0 },
        // Colours keep their low 32 bits, whichever way they are written.
        { "0xFF00FF00", static_cast<int>(0xFF00FF00u), "4278255360", 4278255360.0 },
        { "4278190080.0", static_cast<int>(0xFF000000u), "4278190080.0", 4278190080.0 },
        { "0x1FFFFFFFF", -1, "8589934591", 8589934591.0 },
        // A numeric string keeps all its digits: 2^53 + 1 has low bits 1.
        { "'9007199254740993'", 1, "9007199254740993", 9007199254740992.0 },
        { "1/0", 0, "inf", inf },
        { "2^64", 0, "1.844674407371e+19", 18446744073709551616.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.lua);
        // All six conversions run inside the capture, so a report printed by any of them would
        // fail the empty-output check.
        const auto output = capturedStdout([&] {
            EXPECT_EQ(lua.luaState.call<int>("value", c.lua), c.asInt);
            EXPECT_EQ(lua.luaState.call<juce::uint32>("value", c.lua), static_cast<juce::uint32>(c.asInt));
            EXPECT_EQ(lua.luaState.call<juce::String>("value", c.lua), juce::String(c.asString));
            EXPECT_EQ(lua.luaState.call<std::string>("value", c.lua), c.asString);
            EXPECT_EQ(lua.luaState.call<double>("value", c.lua), c.asDouble);
            EXPECT_EQ(lua.luaState.call<float>("value", c.lua), static_cast<float>(c.asDouble));
        });
        EXPECT_EQ(output, "");
        EXPECT_EQ(stackTop(), 0);
    }
}

TEST_F(CallByName, BooleanResultIsFalseOnlyForNilAndFalse)
{
    // Unlike in C++, 0 and '' count as true.
    const std::pair<const char*, bool> cases[] = { { "nil", false }, { "false", false }, { "true", true },
                                                   { "0", true },    { "''", true },     { "{}", true } };
    for (const auto& [code, expected] : cases)
        EXPECT_EQ(lua.luaState.call<bool>("value", code), expected) << code;
}

// Doubles beyond the float range saturate instead of taking the undefined narrowing cast;
// results of script functions and float parameters of bound functions read the same way.
TEST_F(CallByName, FloatsSaturateBeyondTheirRange)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float largest = std::numeric_limits<float>::max();
    // 3.4028234663852886e38 is the largest float and passes unchanged; 1e-50 is below the smallest
    // float and becomes 0, and the string '1e39' saturates like a number.
    const std::pair<const char*, float> cases[] = {
        { "1e300", inf },
        { "-1e300", -inf },
        { "2^128", inf },
        { "'1e39'", inf },
        { "math.huge", inf },
        { "-math.huge", -inf },
        { "3.4028234663852886e38", largest },
        { "-3.4028234663852886e38", -largest },
        { "1e-50", 0.0f },
        { "-0.5", -0.5f },
    };
    float received = 0.0f;
    // The same cases go through a bound float parameter, to show both paths read alike.
    lua.luaState.setFunction("receive", [&](float value) { received = value; });
    for (const auto& [code, expected] : cases)
    {
        SCOPED_TRACE(code);
        EXPECT_EQ(lua.luaState.call<float>("value", code), expected);
        ASSERT_EQ(run(std::string("receive(") + code + ")"), "");
        EXPECT_EQ(received, expected);
    }

    // NaN is checked apart, since it never compares equal.
    EXPECT_TRUE(std::isnan(lua.luaState.call<float>("value", "0/0")));
    ASSERT_EQ(run("receive(0/0)"), "");
    EXPECT_TRUE(std::isnan(received));
}

TEST_F(CallByName, ArgumentsArePushedByType)
{
    // Both string types and the literal become strings; int, int64 and uint32 become integers,
    // with 0xFF00FF00 staying positive as 4278255360; float and double become floats.
    const auto described = lua.luaState.call<juce::String>(
        "describe", juce::String::fromUTF8("gr\xc3\xbc\xc3\x9f"), std::string("std"), "literal", 5, juce::int64(1) << 40,
        juce::uint32(0xFF00FF00u), 0.5f, -2.25, true, false);

    EXPECT_EQ(described, juce::String::fromUTF8("string:gr\xc3\xbc\xc3\x9f,string:std,string:literal,integer:5,integer:1099511627776,"
                                                "integer:4278255360,float:0.5,float:-2.25,boolean:true,boolean:false"));
    // With no arguments, describe's loop runs zero times and concatenating the empty table gives
    // ''.
    EXPECT_EQ(lua.luaState.call<juce::String>("describe"), "");
}

TEST_F(CallByName, VoidCallRunsTheFunctionAndCallableTablesAreCallable)
{
    ASSERT_EQ(run("function remember(x) remembered = x end\n"
                  "callable = setmetatable({}, { __call = function(self, a) return a * 2 end })"),
              "");
    lua.luaState.call("remember", 12);
    EXPECT_EQ(lua.luaState.call<int>("value", "remembered"), 12);
    // A table with __call is callable: self is the table and a is 21, giving 42.
    EXPECT_EQ(lua.luaState.call<int>("callable", 21), 42);
    EXPECT_EQ(stackTop(), 0);
}

// Every failure prints one report, gives the default value and leaves the state as it was.
TEST_F(CallByName, FailuresPrintOneReportAndGiveTheDefault)
{
    lua.luaState.setFunction("throwing", []() -> int { throw std::runtime_error("native failure"); });
    // A raw C function pushed without setFunction, so a throw from a plain lua_CFunction must be
    // reported too.
    lua_pushcfunction(lua.luaState.get(), [](lua_State*) -> int { throw std::runtime_error("raw failure"); });
    lua_setglobal(lua.luaState.get(), "rawThrowing");
    ASSERT_EQ(run("notCallable = 5\n"
                  "plainTable = {}\n"
                  "function failing() error('script failure') end\n"
                  "function failingWithTable() error({ code = 1 }) end\n"
                  "function callsThrowing() return throwing() end"),
              "");

    struct Case
    {
        const char* name;
        std::string reportStart;
    };
    // Calling a non-function fails before anything runs; an error whose value is a table has no
    // message, so the default handler's text is reported.
    const Case cases[] = {
        { "missing", "Orva: ERROR: attempt to call a nil value (global 'missing')\n" },
        { "notCallable", "Orva: ERROR: attempt to call a number value (global 'notCallable')\n" },
        { "plainTable", "Orva: ERROR: attempt to call a table value (global 'plainTable')\n" },
        { "failing", "Orva: ERROR: [string \"notCallable = 5...\"]:3: script failure\nstack traceback:\n"
                     "\t[C]: in function 'error'\n\t[string \"notCallable = 5...\"]:3: in function 'failing'\n" },
        { "failingWithTable", "Orva: ERROR: An unknown error has triggered the default error handler\nstack traceback:\n" },
        { "throwing", "Orva: ERROR: native failure\nstack traceback:\n" },
        { "callsThrowing", "Orva: ERROR: native failure\nstack traceback:\n" },
        { "rawThrowing", "Orva: ERROR: raw failure\nstack traceback:\n" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto output = capturedStdout([&] {
            // Five calls for each case, each printing one report, hence errorLines 5; each gives
            // its type's default: 0, an empty string, 0.0f, false.
            EXPECT_EQ(lua.luaState.call<int>(c.name, 1), 0);
            EXPECT_EQ(lua.luaState.call<juce::String>(c.name, "a"), juce::String());
            EXPECT_EQ(lua.luaState.call<float>(c.name, 1.5f), 0.0f);
            EXPECT_FALSE(lua.luaState.call<bool>(c.name));
            lua.luaState.call(c.name);
        });
        EXPECT_EQ(testsupport::errorLines(output), 5) << output;
        EXPECT_TRUE(startsWith(output, c.reportStart)) << output;
        EXPECT_EQ(output.back(), '\n');
        EXPECT_EQ(stackTop(), 0);
    }
}

TEST_F(CallByName, StateSurvivesThousandsOfFailingCalls)
{
    lua.luaState.setFunction("nativeThrow", []() { throw std::runtime_error("again"); });
    // Calls back into the state from inside a bound function, to show nested calls still work
    // after all the failures.
    lua.luaState.setFunction("nested", [this](int x) { return lua.luaState.call<int>("add", x, 1); });
    ASSERT_EQ(run("function add(a, b) return a + b end\n"
                  "function scriptError() error('again') end"),
              "");

    const auto output = capturedStdout([&] {
        // 5000 rounds of three failing calls give 15000 error lines.
        for (int i = 0; i < 5000; ++i)
        {
            lua.luaState.call<int>("missing");
            lua.luaState.call<int>("scriptError");
            lua.luaState.call<int>("nativeThrow");
        }
    });
    EXPECT_EQ(testsupport::errorLines(output), 15000);
    EXPECT_EQ(stackTop(), 0);

    const auto after = capturedStdout([&] {
        EXPECT_EQ(lua.luaState.call<int>("add", 2, 3), 5);
        EXPECT_EQ(lua.luaState.call<int>("nested", 41), 42);
    });
    EXPECT_EQ(after, "");
}

TEST(LuaPanic, ErrorOutsideAnyProtectedCallThrowsLuaError)
{
    // A bare LuaState with no protected call around lua_call, so the error reaches the state's
    // panic handling, which is expected to throw LuaError with the message.
    LuaState state;
    lua_State* L = state.get();
    lua_getglobal(L, "missing");
    try
    {
        lua_call(L, 0, 0);
        FAIL() << "no throw";
    }
    catch (const LuaError& e)
    {
        EXPECT_STREQ(e.what(), "lua: error: attempt to call a nil value");
    }
}
} // namespace
