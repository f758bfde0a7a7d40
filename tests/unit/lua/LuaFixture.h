#pragma once

#include "Lua.h"
#include "OutputCount.h"
#include "StdoutCapture.h"

#include <string>

// One script host, with helpers that return what a chunk or a call printed.
class LuaFixture : public testing::Test
{
protected:
    std::string run(const std::string& code)
    {
        return capturedStdout([&] { lua.runLuaCode(juce::String::fromUTF8(code.c_str())); });
    }

    int stackTop() const { return lua_gettop(lua.luaState.get()); }


    static bool startsWith(const std::string& text, const std::string& prefix)
    {
        return text.compare(0, prefix.size(), prefix) == 0;
    }

    Lua lua;
};
