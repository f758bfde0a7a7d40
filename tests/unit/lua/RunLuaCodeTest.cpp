/*
 * Tests what runLuaCode prints for each outcome of a chunk, and checks each time that the Lua
 * stack ends empty. A successful chunk prints only its own output. A load error prints one line
 * with Lua's chunk name, and a run error adds a traceback. A non-string error value gets a fixed
 * text. Only six libraries are open. Further tests cover a C++ exception crossing the protected
 * call, UTF-8 output from print, and two Lua objects keeping separate globals.
 */
#include "LuaFixture.h"

namespace
{
class RunLuaCode : public LuaFixture
{
};

TEST_F(RunLuaCode, SuccessPrintsOnlyWhatTheScriptPrintsAndLeavesTheStackClean)
{
    EXPECT_EQ(run(""), "");
    EXPECT_EQ(run("x = 1"), "");
    // Returned values are dropped: they are neither printed nor left on the stack.
    EXPECT_EQ(run("return 1, 2, 3"), "");
    EXPECT_EQ(run("print('hi', 1, 2.5)"), "hi\t1\t2.5\n");
    EXPECT_EQ(stackTop(), 0);
}

TEST_F(RunLuaCode, LoadErrorIsOneLineCitingTheChunkName)
{
    // The cases show Lua keeping at most 28 bytes of the source in the chunk name: 28 bytes appear
    // whole, 29 are cut and marked with '...'.
    const std::string exactly28 = "x = = 1 -- padded to 28 byte";
    ASSERT_EQ(exactly28.size(), 28u);

    struct Case
    {
        std::string code;
        std::string expected;
    };
    const Case cases[] = {
        { "local x = = 1", "Orva: ERROR: [string \"local x = = 1\"]:1: unexpected symbol near '='\n" },
        { exactly28, "Orva: ERROR: [string \"" + exactly28 + "\"]:1: unexpected symbol near '='\n" },
        { exactly28 + "s", "Orva: ERROR: [string \"" + exactly28 + "...\"]:1: unexpected symbol near '='\n" },
        { "local aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa = = 1",
          "Orva: ERROR: [string \"local aaaaaaaaaaaaaaaaaaaaaa...\"]:1: unexpected symbol near '='\n" },
        // Lua's own shortening of the name stops at its first line.
        { "x = 1\ny = = 2", "Orva: ERROR: [string \"x = 1...\"]:2: unexpected symbol near '='\n" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(run(c.code), c.expected);
        EXPECT_EQ(stackTop(), 0);
    }
}

TEST_F(RunLuaCode, RunErrorKeepsEarlierDefinitionsAndReportsTheTraceback)
{
    // error is raised after seven is defined but before after is assigned, so the chunk stops
    // partway.
    const auto output = run("function seven() return 7 end error('boom') after = 1");

    EXPECT_EQ(output, "Orva: ERROR: [string \"function seven() return 7 en...\"]:1: boom\n"
                      "stack traceback:\n"
                      "\t[C]: in function 'error'\n"
                      "\t[string \"function seven() return 7 en...\"]:1: in main chunk\n");
    // The whole multi-line output must count as exactly one error report.
    EXPECT_EQ(testsupport::errorLines(output), 1);
    EXPECT_EQ(stackTop(), 0);

    // Definitions made before the error stay in the state and can still be called from C++.
    EXPECT_EQ(lua.luaState.call<int>("seven"), 7);
    EXPECT_EQ(run("assert(after == nil)"), ""); // the rest of the chunk never ran
}

TEST_F(RunLuaCode, ErrorValueThatIsNotAStringGetsTheFixedText)
{
    // None of these values is a string, so the message becomes the fixed text while the traceback
    // is still printed.
    for (const std::string value : { "{}", "42", "nil", "true" })
    {
        SCOPED_TRACE(value);
        const auto code = "error(" + value + ")";
        EXPECT_EQ(run(code), "Orva: ERROR: An unknown error has triggered the default error handler\n"
                             "stack traceback:\n"
                             "\t[C]: in function 'error'\n"
                             "\t[string \"" + code + "\"]:1: in main chunk\n");
    }
}

TEST_F(RunLuaCode, OnlyTheSixLibrariesAreOpen)
{
    EXPECT_EQ(run("assert(print and io.write and math.floor and package.loaded and table.concat and string.format)"), "");
    // package.loaded must also hold the opened libraries under their own names.
    EXPECT_EQ(run("assert(package.loaded._G == _G and package.loaded.string == string)"), "");

    // None of these libraries is open, so indexing one raises a run error naming the missing
    // global.
    for (const std::string library : { "os", "coroutine", "debug", "utf8" })
    {
        SCOPED_TRACE(library);
        const auto output = run("return " + library + ".x");
        EXPECT_TRUE(startsWith(output, "Orva: ERROR: [string \"return " + library + ".x\"]:1: attempt to index a nil value (global '"
                                           + library + "')\nstack traceback:\n"))
            << output;
    }
}

// A raw C function (not registered through LuaState) lets a C++ exception cross lua_pcall,
// which keeps no message for it.
TEST_F(RunLuaCode, ForeignExceptionCrossingTheCallIsReported)
{
    lua_State* L = lua.luaState.get();
    // The lambda captures nothing, so it converts to a plain lua_CFunction pointer.
    lua_pushcfunction(L, [](lua_State*) -> int { throw std::runtime_error("raw"); });
    lua_setglobal(L, "raw");

    // The exception carries no message through the call, so only the fixed report appears, with no
    // traceback.
    EXPECT_EQ(run("raw()"), "Orva: ERROR: caught (...) unknown error during protected_function call\n");
    EXPECT_EQ(stackTop(), 0);
    // The state still runs code after the exception has crossed it.
    EXPECT_EQ(run("assert(tostring(1) == '1')"), "");
}

TEST_F(RunLuaCode, PrintWritesUtf8ToStandardOutput)
{
    EXPECT_EQ(run("print('gr\xc3\xbc\xc3\x9f')"), "gr\xc3\xbc\xc3\x9f\n");
}

TEST(LuaStates, AreIndependent)
{
    Lua first, second;
    first.runLuaCode("owner = 'first'; function onlyInFirst() return 1 end");
    second.runLuaCode("owner = 'second'");

    EXPECT_EQ(first.luaState.call<juce::String>("tostring", juce::String("x")), "x");
    second.runLuaCode("function ownerName() return owner end");
    first.runLuaCode("function ownerName() return owner end");
    EXPECT_EQ(first.luaState.call<juce::String>("ownerName"), "first");
    EXPECT_EQ(second.luaState.call<juce::String>("ownerName"), "second");

    // onlyInFirst exists only in first, so calling it in second reports a nil call and returns the
    // default 0.
    const auto output = capturedStdout([&] { EXPECT_EQ(second.luaState.call<int>("onlyInFirst"), 0); });
    EXPECT_EQ(output.rfind("Orva: ERROR: attempt to call a nil value (global 'onlyInFirst')\n", 0), 0u) << output;
}
} // namespace
