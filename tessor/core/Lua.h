#pragma once

#include "LuaState.h"

// Script host mixin: every object that runs scripts owns one Lua state of its own.
class Lua
{
public:
    Lua();
    virtual ~Lua();

    // Runs one chunk protected; a failure prints "Orva: ERROR: " and the message.
    void runLuaCode(juce::String code);

    LuaState luaState;
};
