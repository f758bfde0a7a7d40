#include "LuaBudget.h"

#include <lauxlib.h>

#include <algorithm>

namespace
{
// The hook finds its budget in the state's extra space, which threads made later copy.
LuaBudget*& budgetOf(lua_State* L)
{
    return *static_cast<LuaBudget**>(lua_getextraspace(L));
}
} // namespace

LuaBudget::LuaBudget(lua_State* luaState) : state(luaState)
{
    budgetOf(state) = this;
}

void LuaBudget::enter() noexcept
{
    if (depth++ > 0)
        return;
    stopped = false;
    clockStarted = false;
    instructionsRun = 0;
    if (limits.time.count() > 0 || limits.instructions > 0)
        lua_sethook(state, onCount, LUA_MASKCOUNT, hookCount());
}

void LuaBudget::leave() noexcept
{
    if (--depth == 0)
        lua_sethook(state, nullptr, 0, 0); // so nothing runs hooked outside a call, lua_close included
}

int LuaBudget::hookCount() const noexcept
{
    if (limits.instructions <= 0)
        return checkInterval;
    return static_cast<int>(std::min<std::int64_t>(checkInterval, limits.instructions));
}

bool LuaBudget::isExhausted()
{
    instructionsRun += hookCount();
    if (limits.instructions > 0 && instructionsRun >= limits.instructions)
        return true;
    if (limits.time.count() <= 0)
        return false;

    const auto now = std::chrono::steady_clock::now();
    if (!clockStarted)
    {
        clockStarted = true;
        deadline = now + limits.time;
        return false;
    }
    return now >= deadline;
}

std::string LuaBudget::stopMessage() const
{
    if (limits.time.count() > 0)
        return "script stopped: it ran longer than " + std::to_string(limits.time.count()) + " ms";
    return "script stopped: it ran more than " + std::to_string(limits.instructions) + " instructions";
}

void LuaBudget::onCount(lua_State* L, lua_Debug*)
{
    auto* budget = budgetOf(L);
    if (budget == nullptr || budget->depth == 0)
        return;
    if (!budget->stopped)
    {
        if (!budget->isExhausted())
            return;
        budget->stopped = true;
        // From now on every instruction raises, whatever pcall catches the first error.
        lua_sethook(L, onCount, LUA_MASKCOUNT, 1);
    }
    luaL_where(L, 0);
    const auto message = budget->stopMessage();
    lua_pushlstring(L, message.data(), message.size());
    lua_concat(L, 2);
    lua_error(L);
}

void LuaBudget::guardMessageHandlers(lua_State* L)
{
    lua_getglobal(L, "xpcall");
    lua_pushcclosure(L, guardedXpcall, 1);
    lua_setglobal(L, "xpcall");
}

int LuaBudget::guardedXpcall(lua_State* L)
{
    // Checked here, so that the error names xpcall as the library's own check would.
    luaL_checktype(L, 2, LUA_TFUNCTION);
    lua_pushvalue(L, 2);
    lua_pushcclosure(L, guardedHandler, 1);
    lua_replace(L, 2);

    lua_pushvalue(L, lua_upvalueindex(1)); // the library's xpcall
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

int LuaBudget::guardedHandler(lua_State* L)
{
    const auto* budget = budgetOf(L);
    if (budget != nullptr && budget->depth > 0 && budget->stopped)
        return 1; // the stop, on its way out untouched
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
}
