#include "LuaState.h"

#include <lauxlib.h>
#include <lualib.h>

#include <cstdio>
#include <new>

namespace
{
// Reached only by an error outside every protected call; without a throw Lua would abort.
int panic(lua_State* L)
{
    std::string message = "An unexpected error occurred and panic has been invoked";
    if (lua_type(L, -1) == LUA_TSTRING)
        message = lua_tostring(L, -1);
    lua_pop(L, 1);
    throw LuaError(message);
}

// The body of LuaState::runProtected as a C function: the body's address arrives as a light
// userdata. A C++ exception must become a Lua error here, or lua_pcall swallows it without
// a message.
int runBody(lua_State* L)
{
    const auto* body = static_cast<const LuaState::ProtectedBody*>(lua_touserdata(L, 1));
    lua_settop(L, 0);

    std::string failure;
    try
    {
        body->invoke(body->body, L);
        return 0;
    }
    catch (const std::exception& e)
    {
        failure = e.what();
    }
    lua_pushlstring(L, failure.data(), failure.size());
    return lua_error(L);
}

void openLibrary(lua_State* L, const char* name, lua_CFunction open)
{
    luaL_requiref(L, name, open, 1);
    lua_pop(L, 1);
}
} // namespace

// Closing must not hang. lua_close hands every object with a finaliser to the list of pending
// finalisers at once, without the count of finalisers to run per collector step that a
// collection cycle sets on the way. If the collector is past that point of a cycle when the
// state closes, and that count has dropped to 0, a finaliser that steps the collector
// (collectgarbage "step" or "collect") reaches the phase that runs pending finalisers with
// nothing to run per step and repeats that phase forever. A full collection first leaves the
// collector paused at the start of a cycle: any step taken while closing then passes the cycle's
// marking first, which sets the count again.
//
// That alone does not cover a finaliser that runs a full collection while others are pending
// (the nested collection meets the close's own list in the same phase), so a closing state's
// `collectgarbage` global does nothing. A script that kept the function in a variable of its own
// still reaches the collector.
namespace
{
int collectNothing(lua_State* L)
{
    lua_pushinteger(L, 0);
    return 1;
}

int collectFully(lua_State* L)
{
    lua_pushcfunction(L, collectNothing);
    lua_setglobal(L, "collectgarbage");
    lua_gc(L, LUA_GCCOLLECT, 0);
    return 0;
}
} // namespace

lua_State* LuaState::newState()
{
    lua_State* L = luaL_newstate(); // the reference allocator: realloc, and free for size 0
    if (L == nullptr)
        throw std::bad_alloc();
    lua_atpanic(L, panic);
    return L;
}

void LuaState::close(lua_State* L)
{
    // A finaliser's error leaves the collection early but never in the state that loops;
    // lua_close ignores such errors as well.
    lua_pushcfunction(L, collectFully);
    lua_pcall(L, 0, 0, 0);
    lua_settop(L, 0);
    lua_close(L);
}

LuaState::LuaState() : state(newState()), budget(state)
{
    const bool opened = runProtected([this](lua_State* L) {
        LuaBinding::useBoxList(L, &boxes);
        openLibrary(L, "_G", luaopen_base);
        LuaBudget::guardMessageHandlers(L);
        openLibrary(L, LUA_IOLIBNAME, luaopen_io);
        openLibrary(L, LUA_MATHLIBNAME, luaopen_math);
        openLibrary(L, LUA_LOADLIBNAME, luaopen_package);
        openLibrary(L, LUA_TABLIBNAME, luaopen_table);
        openLibrary(L, LUA_STRLIBNAME, luaopen_string);
    });
    if (!opened)
    {
        close(state);
        throw LuaError("could not open the standard libraries");
    }
}

LuaState::~LuaState()
{
    close(state);
}

LuaOutcome LuaState::runProtectedBody(ProtectedBody body)
{
    lua_State* L = state;
    if (!lua_checkstack(L, 2))
        return { LuaOutcome::Status::failed, "stack overflow" };

    lua_pushcfunction(L, runBody);
    lua_pushlightuserdata(L, &body);
    return callOnStack(1);
}

LuaOutcome LuaState::callOnStack(int arguments)
{
    lua_State* L = state;
    const int function = lua_gettop(L) - arguments;
    if (!lua_checkstack(L, 1))
    {
        lua_settop(L, function - 1);
        return { LuaOutcome::Status::failed, "stack overflow" };
    }
    lua_pushcfunction(L, tracebackHandler);
    lua_insert(L, function);

    budget.enter();
    const int status = lua_pcall(L, arguments, 0, function);
    budget.leave();

    LuaOutcome outcome;
    if (status != LUA_OK)
        outcome = { LuaOutcome::Status::failed, errorMessage(L, status) };
    if (budget.wasStopped())
    {
        outcome.status = LuaOutcome::Status::stopped;
        // The script swallowed the stop and no instruction of it ran since, or a finaliser's
        // error, which Lua raises in the call whose allocation ran the collector, took the
        // stop's place: a stopped call reports its stop.
        if (status == LUA_OK || status == LUA_ERRGCMM)
            outcome.message = budget.stopMessage();
    }
    lua_settop(L, function - 1);
    return outcome;
}

void LuaState::report(const LuaOutcome& outcome) const
{
    if (outcome.succeeded() || (outcome.wasStopped() && isRunning()))
        return;
    reportError(outcome.message);
}

int LuaState::tracebackHandler(lua_State* L)
{
    const char* message = lua_type(L, 1) == LUA_TSTRING
                              ? lua_tostring(L, 1)
                              : "An unknown error has triggered the default error handler";
    luaL_traceback(L, L, message, 1);
    return 1;
}

std::string LuaState::errorMessage(lua_State* L, int status)
{
    switch (status)
    {
        case LUA_ERRRUN:
        case LUA_ERRSYNTAX:
        case LUA_ERRMEM:
        case LUA_ERRGCMM:
        case LUA_ERRERR:
            return LuaValue::toString(L, -1);
        default:
            // Lua compiled as C++ reports a foreign exception that crossed lua_pcall as -1.
            return "caught (...) unknown error during protected_function call";
    }
}

void LuaState::reportError(const std::string& message)
{
    const auto line = "Orva: ERROR: " + message + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

void LuaState::pushCallableGlobal(lua_State* L, const char* name)
{
    const int type = lua_getglobal(L, name);
    if (type == LUA_TFUNCTION)
        return;
    if (luaL_getmetafield(L, -1, "__call") != LUA_TNIL)
    {
        lua_pop(L, 1);
        return;
    }
    luaL_error(L, "attempt to call a %s value (global '%s')", lua_typename(L, type), name);
}

void LuaState::pushTable(lua_State* L, const char* table)
{
    if (lua_getglobal(L, table) != LUA_TNIL)
        return; // a table, or whatever else the script put there
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setglobal(L, table);
}
