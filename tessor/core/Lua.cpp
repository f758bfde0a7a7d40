#include "Lua.h"

Lua::Lua() = default;
Lua::~Lua() = default;
void Lua::runLuaCode(juce::String) {}
