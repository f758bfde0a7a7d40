#pragma once

#include "EditorLimits.h"
#include "LuaState.h"

#include <set>
#include <string>
#include <string_view>

// Calls the hooks of one editor script, the functions the editor calls by name in that
// script's state, and keeps the editor responsive when one misbehaves:
// - every call into the state runs under the editor's script budget, set on the state here;
// - a hook stopped for running past the budget reports that once and is not called again;
// - a drawing hook, called on every repaint, reports its first failure only;
// - an event hook (a click) reports every failure.
// All of this holds until reset(), which the owner calls whenever the script changes.
class ScriptHooks
{
public:
    explicit ScriptHooks(LuaState& state,
                         std::chrono::milliseconds budget = std::chrono::milliseconds(EditorLimits::scriptBudgetMilliseconds));
    ScriptHooks(const ScriptHooks&) = delete;
    ScriptHooks& operator=(const ScriptHooks&) = delete;

    // Calls a drawing hook unless it was stopped; R {} when it is not called or fails.
    template <typename R = void, typename... Args>
    R draw(const char* hook, const Args&... args);

    // Calls an event hook unless it was stopped; R {} when it is not called or fails.
    template <typename R = void, typename... Args>
    R handle(const char* hook, const Args&... args);

    // The hook ran past the budget and will not be called until reset(). A caller can skip
    // the set-up for a call that will not happen.
    bool isStopped(std::string_view hook) const;

    // The script changed: every hook is called again and its failures count afresh.
    void reset();

private:
    enum class Reporting
    {
        firstFailure,
        everyFailure
    };

    template <typename R, typename... Args>
    R run(Reporting reporting, const char* hook, const Args&... args);

    // Records the outcome of a call of `hook` and prints what the rules above let through.
    void settle(const char* hook, const LuaOutcome& outcome, Reporting reporting);

    LuaState& lua;
    std::set<std::string, std::less<>> stopped;
    std::set<std::string, std::less<>> reported;
};

template <typename R, typename... Args>
R ScriptHooks::draw(const char* hook, const Args&... args)
{
    return run<R>(Reporting::firstFailure, hook, args...);
}

template <typename R, typename... Args>
R ScriptHooks::handle(const char* hook, const Args&... args)
{
    return run<R>(Reporting::everyFailure, hook, args...);
}

template <typename R, typename... Args>
R ScriptHooks::run(Reporting reporting, const char* hook, const Args&... args)
{
    if (isStopped(hook))
    {
        if constexpr (!std::is_void_v<R>)
            return R {};
        else
            return;
    }
    auto call = lua.tryCall<R>(hook, args...);
    settle(hook, call.outcome, reporting);
    if constexpr (!std::is_void_v<R>)
        return std::move(call.value);
}
