#include "LuaState.h"
#include <lua.h>
#include <lauxlib.h>
#include <lualib.h>

LuaState::LuaState() : state(luaL_newstate()) {}
LuaState::~LuaState() { lua_close(state); }
