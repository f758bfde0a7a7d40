#pragma once

#include "LuaState.h"

// Script host mixin: every object that runs scripts owns one Lua state of its own.
class Lua
{
public:
    Lua();
    virtual ~Lua();

    // Runs one chunk protected; a failure prints "Orva: ERROR: " and the message (with the
    // traceback for a run error) and is not passed on. What the chunk defined before failing stays.
    void runLuaCode(juce::String code);

    LuaState luaState;
};
