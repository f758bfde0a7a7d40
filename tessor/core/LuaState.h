#pragma once

#include <juce_core/juce_core.h>

struct lua_State;

// Owns one Lua 5.3 state. (Minimal placeholder; the full binding layer replaces it.)
class LuaState
{
public:
    LuaState();
    ~LuaState();
    LuaState(const LuaState&) = delete;
    LuaState& operator=(const LuaState&) = delete;

    lua_State* get() const noexcept { return state; }

    // Calls a global function by name, protected; an error prints one error line and the
    // caller gets the default value of R.
    template <typename R = void, typename... Args>
    R call(const char* name, const Args&... args);

private:
    lua_State* state = nullptr;
};

template <typename R, typename... Args>
R LuaState::call(const char*, const Args&...)
{
    if constexpr (!std::is_void_v<R>)
        return R {};
}
