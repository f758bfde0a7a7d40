/*
 * Runs one chunk of script text in the object's own Lua state, restores the stack afterwards and
 * hands the outcome, success or failure, to luaState.report.
 */
#include "Lua.h"

#include <lauxlib.h>

namespace
{
// Lua cites a string chunk by its name; long code is cut so the citation stays readable.
std::string chunkNameOf(const std::string& code)
{
    // A 40-character chunk is cited by its first 28 characters plus "..."; anything up to 28 stays
    // whole.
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
    LuaOutcome outcome;
    try
    {
        const auto bytes = code.toStdString();
        const auto name = chunkNameOf(bytes);
        if (!lua_checkstack(L, 1))
            throw std::runtime_error("stack overflow");

        const int status = luaL_loadbufferx(L, bytes.data(), bytes.size(), name.c_str(), "bt");
        if (status == LUA_OK)
            outcome = luaState.callOnStack(0);
        else
            outcome = { LuaOutcome::Status::failed, LuaState::errorMessage(L, status) };
    }
    catch (const std::exception& e)
    {
        outcome = { LuaOutcome::Status::failed, e.what() };
    }
    catch (...)
    {
        outcome = { LuaOutcome::Status::failed, "caught (...) unknown error during protected_function call" };
    }
    // Drops whatever the load, the call or an error left on the stack, even after an exception, so
    // repeated runs do not grow it.
    lua_settop(L, top);
    luaState.report(outcome);
}
