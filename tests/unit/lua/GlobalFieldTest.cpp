/*
 * Reads single fields of global tables from C++ through getField, against tables that a Lua chunk
 * builds in the fixture's SetUp. The first test checks how each kind of value converts to an
 * integer, including fields reached through an __index table or function. It also checks that a
 * read prints nothing and leaves the Lua stack empty. The second test checks that a global that
 * cannot be indexed, or an __index that raises, prints one error report and yields the default 0.
 */
#include "LuaFixture.h"

namespace
{
class GlobalField : public LuaFixture
{
protected:
    void SetUp() override
    {
        // The chunk must print nothing, because a printed error would leave the tables below
        // undefined, so the test stops at once.
        ASSERT_EQ(run("Colours = { opaque = 0xff102030, float = 2.5, negativeHalf = -2.5, text = '0x10',\n"
                      "            words = 'red', flag = true, nested = {}, wide = 0x1a0ffffff }\n"
                      "Inherited = setmetatable({}, { __index = { value = 7 } })\n"
                      "Computed = setmetatable({}, { __index = function(_, key) return #key end })\n"
                      "Failing = setmetatable({}, { __index = function() error('no such field') end })\n"
                      "Number = 12\n"
                      "Text = 'abc'"),
                  "");
    }
};

// Fields read by the integer rules of every script value; colours keep their low 32 bits.
TEST_F(GlobalField, FieldsAreReadAsAScriptIndexesThem)
{
    struct Case
    {
        const char* table;
        const char* field;
        juce::int64 asInteger;
    };
    // Worked values: float 2.5 reads as 3 and negativeHalf -2.5 as -3, text '0x10' as 16, and wide
    // keeps 0x1a0ffffff as a 64-bit integer, while its uint32 read keeps only the low 32 bits,
    // 0xa0ffffff.
    const Case cases[] = {
        { "Colours", "opaque", 0xff102030 },   { "Colours", "float", 3 },   { "Colours", "negativeHalf", -3 },
        { "Colours", "text", 16 },             { "Colours", "words", 0 },   { "Colours", "flag", 0 },
        { "Colours", "nested", 0 },            { "Colours", "missing", 0 }, { "Colours", "wide", 0x1a0ffffff },
        { "Inherited", "value", 7 },           { "Computed", "four", 4 },
        // A string indexes its library table: the field is a function, which counts as 0.
        { "Text", "len", 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.table) + "." + c.field);
        const auto output = capturedStdout([&] {
            EXPECT_EQ(lua.luaState.getField<juce::int64>(c.table, c.field), c.asInteger);
            EXPECT_EQ(lua.luaState.getField<juce::uint32>(c.table, c.field), static_cast<juce::uint32>(c.asInteger));
        });
        EXPECT_EQ(output, "");
        // Each read leaves the stack as it found it, whatever kind of value it met.
        EXPECT_EQ(stackTop(), 0);
    }
    EXPECT_EQ(lua.luaState.getField<juce::String>("Colours", "words"), "red");
    EXPECT_EQ(lua.luaState.getField<double>("Colours", "float"), 2.5);
}

TEST_F(GlobalField, ValuesThatCannotBeIndexedAreReportedAndGiveTheDefault)
{
    // The third report cites Lua's shortened chunk name from the SetUp chunk and its fifth line,
    // where Failing's __index raises.
    const std::pair<const char*, const char*> cases[] = {
        { "Missing", "Orva: ERROR: attempt to index a nil value" },
        { "Number", "Orva: ERROR: attempt to index a number value" },
        { "Failing", "Orva: ERROR: [string \"Colours = { opaque = 0xff102...\"]:5: no such field" },
    };
    for (const auto& [table, report] : cases)
    {
        SCOPED_TRACE(table);
        // The binding is copied into the lambda by an init-capture, so the lambda uses a plain
        // variable.
        const auto output = capturedStdout([&, table = table] {
            EXPECT_EQ(lua.luaState.getField<int>(table, "value"), 0);
        });
        EXPECT_EQ(testsupport::errorLines(output), 1) << output;
        EXPECT_TRUE(startsWith(output, report)) << output;
        EXPECT_EQ(stackTop(), 0);
    }
    // A good read after the failures still works and prints nothing, so a failed read leaves no
    // trace behind.
    EXPECT_EQ(capturedStdout([&] { EXPECT_EQ(lua.luaState.getField<int>("Inherited", "value"), 7); }), "");
}
} // namespace
