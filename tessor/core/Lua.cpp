#include "Lua.h"

#include <lauxlib.h>

namespace
{
// Lua cites a string chunk by its name; long code is cut so the citation stays readable.
std::string chunkNameOf(const std::string& code)
{
    constexpr size_t longest = 28;
    return code.size() <= longest ? code : code.substr(0, longest) + "...";
}
} // namespace

Lua::Lua() = default;
Lua::~Lua() = default;

void Lua::runLuaCode(juce::String code)
{
    lua_State* L = luaState.get();
    const int top = lua_gettop(L);
    try
    {
        const auto bytes = code.toStdString();
        const auto name = chunkNameOf(bytes);
        if (!lua_checkstack(L, 2))
            throw std::runtime_error("stack overflow");

        lua_pushcfunction(L, LuaState::tracebackHandler);
        int status = luaL_loadbufferx(L, bytes.data(), bytes.size(), name.c_str(), "bt");
        if (status == LUA_OK)
            status = lua_pcall(L, 0, 0, top + 1);
        if (status != LUA_OK)
            LuaState::reportError(LuaState::errorMessage(L, status));
    }
    catch (const std::exception& e)
    {
        LuaState::reportError(e.what());
    }
    catch (...)
    {
        LuaState::reportError("caught (...) unknown error during protected_function call");
    }
    lua_settop(L, top);
}
