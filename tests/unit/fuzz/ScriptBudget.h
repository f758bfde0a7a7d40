#pragma once

// Whether the editor's scripts run under a time budget that the tests can set. Until they do,
// a hook that never returns would hang the run for good, so the cases that loop are built but
// skipped.
namespace fuzz
{
inline constexpr bool scriptBudgetAvailable = false;

// Gives every script call of the editor a short budget for one scope.
class ScopedScriptBudget
{
public:
    ScopedScriptBudget() = default;
    ScopedScriptBudget(const ScopedScriptBudget&) = delete;
    ScopedScriptBudget& operator=(const ScopedScriptBudget&) = delete;
};
} // namespace fuzz
