#pragma once

#include <lua.h>

#include <chrono>
#include <cstdint>
#include <string>

// Bounds how long one call into a Lua state may run. While the outermost call runs, a count
// hook checks the limits every checkInterval instructions; once past them it raises an error
// on every further instruction until that call returns, so neither a script's own pcall nor a
// nested call can swallow the stop. Calls made from within a running call share its limits.
//
// Not covered: time spent inside one C function (a pathological string.find pattern, a
// blocking io.read), and finalisers, in which Lua runs no hooks.
class LuaBudget
{
public:
    // A zero limit is no limit. The time counts from the call's first check, so a call that
    // runs fewer than checkInterval instructions never reads the clock.
    struct Limits
    {
        std::chrono::milliseconds time { 0 };
        std::int64_t instructions = 0;
    };

    static constexpr int checkInterval = 1000;

    // Must outlive every call into the state; the state is closed with no call running, so
    // the budget never touches it again.
    explicit LuaBudget(lua_State* state);
    LuaBudget(const LuaBudget&) = delete;
    LuaBudget& operator=(const LuaBudget&) = delete;

    void setLimits(Limits newLimits) noexcept { limits = newLimits; }
    Limits getLimits() const noexcept { return limits; }

    // Bracket every call into the state; only the outermost pair arms and disarms the hook.
    void enter() noexcept;
    void leave() noexcept;

    // A call into the state is running: a call made now is nested in it.
    bool isRunning() const noexcept { return depth > 0; }

    // The running call, or the outermost one that ended last, was stopped.
    bool wasStopped() const noexcept { return stopped; }

    // What a stopped call reports.
    std::string stopMessage() const;

    // Lua calls a message handler while raising an error, and the stop is raised from the
    // hook, where Lua runs no hooks: a handler given to xpcall that never returned would run
    // unchecked. Wraps the state's xpcall (the base library must be open) so that the handlers
    // it is given are not called once the running call is stopped.
    static void guardMessageHandlers(lua_State* L);

private:
    static void onCount(lua_State* L, lua_Debug* ar);
    static int guardedXpcall(lua_State* L);
    static int guardedHandler(lua_State* L);
    bool isExhausted();
    int hookCount() const noexcept;

    lua_State* state;
    Limits limits;
    int depth = 0;
    bool stopped = false;
    bool clockStarted = false;
    std::chrono::steady_clock::time_point deadline;
    std::int64_t instructionsRun = 0;
};
