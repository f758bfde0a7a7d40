/*
 * Puts the script budget on the state and decides, for each failed hook call, whether it is
 * printed and whether the hook is barred from further calls.
 */
#include "ScriptHooks.h"

ScriptHooks::ScriptHooks(LuaState& state, std::chrono::milliseconds budget) : lua(state)
{
    lua.setBudget({ budget, 0 });
}

bool ScriptHooks::isStopped(std::string_view hook) const
{
    return !stopped.empty() && stopped.find(hook) != stopped.end();
}

void ScriptHooks::reset()
{
    stopped.clear();
    reported.clear();
}

void ScriptHooks::settle(const char* hook, const LuaOutcome& outcome, Reporting reporting)
{
    if (outcome.succeeded())
        return;
    if (outcome.wasStopped())
    {
        // Once stopped, never called again: this is the only line it prints.
        stopped.emplace(hook);
        lua.report(outcome);
        return;
    }
    if (reporting == Reporting::firstFailure)
    {
        // Keyed by hook name, so a drawing hook failing on every repaint prints one line until
        // reset.
        if (reported.find(std::string_view(hook)) != reported.end())
            return;
        reported.emplace(hook);
    }
    lua.report(outcome);
}
