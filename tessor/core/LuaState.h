#pragma once

#include "LuaBinding.h"
#include "LuaBudget.h"
#include "LuaValue.h"

#include <juce_core/juce_core.h>
#include <lua.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

// What the panic function throws when a Lua error meets no protected call: "lua: error: " and
// the message. The system's own entry points run protected, so this only reaches code that
// drives the raw state itself.
class LuaError : public std::runtime_error
{
public:
    explicit LuaError(const std::string& message) : std::runtime_error("lua: error: " + message) {}
};

// How a protected run into a state ended. `message` is the error line's text: Lua's message,
// with the stack traceback for a run error.
struct LuaOutcome
{
    enum class Status
    {
        ok,
        failed,
        stopped // ran past the state's budget
    };

    Status status = Status::ok;
    std::string message;

    bool succeeded() const noexcept { return status == Status::ok; }
    bool wasStopped() const noexcept { return status == Status::stopped; }
};

// A call's outcome and its first result converted to R (R {} when the call did not succeed).
template <typename R>
struct LuaCall
{
    LuaOutcome outcome;
    R value {};
};

template <>
struct LuaCall<void>
{
    LuaOutcome outcome;
};

// Owns one Lua 5.3 state with the base, io, math, package, table and string libraries, and
// binds C++ to it. Every operation that can raise a Lua error runs protected: a failure prints
// one "Orva: ERROR: " report on standard output and the caller goes on with a default.
// Every such run is a call into the state, limited by the state's budget when one is set.
class LuaState
{
public:
    LuaState();
    ~LuaState();
    LuaState(const LuaState&) = delete;
    LuaState& operator=(const LuaState&) = delete;

    lua_State* get() const noexcept { return state; }

    // Limits every later call into the state from outside (none by default). A call past them
    // is stopped and fails with a stop message; calls made from within it share its limits.
    void setBudget(LuaBudget::Limits limits) noexcept { budget.setLimits(limits); }
    LuaBudget::Limits getBudget() const noexcept { return budget.getLimits(); }

    // A call into the state is running, so a call made now is nested in it.
    bool isRunning() const noexcept { return budget.isRunning(); }

    // Calls the global function `name` with the arguments and converts its first result to R.
    // A missing or uncallable global, or an error while it runs, is reported and gives R {}.
    template <typename R = void, typename... Args>
    R call(const char* name, const Args&... args);

    // The same call, reporting nothing: the caller decides what to do with the outcome.
    template <typename R = void, typename... Args>
    LuaCall<R> tryCall(const char* name, const Args&... args);

    // The field `field` of the global `table`, indexed as a script would (metatables included),
    // and converted to R. Indexing a value that cannot be indexed is reported and gives R {}.
    template <typename R>
    R getField(const char* table, const char* field);

    // Sets the global `name` to a function calling `function` (a lambda, std::function or
    // function pointer), or `method` on `object`, which must outlive the state's use of it.
    template <typename F>
    bool setFunction(const char* name, F&& function);
    template <typename C, typename M>
    bool setFunction(const char* name, C* object, M method);

    // The same as a field of the global `table`, which is created when it is nil; other fields
    // of an existing table stay.
    template <typename F>
    bool setTableFunction(const char* table, const char* field, F&& function);
    template <typename C, typename M>
    bool setTableFunction(const char* table, const char* field, C* object, M method);

    // Runs body(lua_State*) under a protected call with the traceback handler. Returns false
    // after reporting the error when it fails.
    template <typename Fn>
    bool runProtected(Fn&& body);

    // The same run, reporting nothing.
    template <typename Fn>
    LuaOutcome attempt(Fn&& body);

    // Calls the function that lies below its `arguments` arguments on the top of the stack,
    // protected with the traceback handler; pops them all and keeps no result. Reports nothing.
    LuaOutcome callOnStack(int arguments);

    // Prints the outcome's error line, unless it succeeded or is the stop of a call that is
    // still running: that outer call reports the stop once, when it ends.
    void report(const LuaOutcome& outcome) const;

    // The message handler of every protected call: the error text when the value is a string
    // (a fixed text otherwise), followed by the stack traceback.
    static int tracebackHandler(lua_State* L);

    // The message a failed load or protected call left on the top of the stack.
    static std::string errorMessage(lua_State* L, int status);

    // Writes "Orva: ERROR: " + message + newline to standard output in one piece and flushes.
    static void reportError(const std::string& message);

    // A type-erased body of runProtected.
    struct ProtectedBody
    {
        void (*invoke)(void*, lua_State*);
        void* body;
    };

private:
    static lua_State* newState();
    static void close(lua_State* L);
    LuaOutcome runProtectedBody(ProtectedBody body);
    static void pushCallableGlobal(lua_State* L, const char* name);
    static void pushTable(lua_State* L, const char* table);

    // The boxes of bound functions that no finaliser deleted: deleted with this object, once
    // the destructor has closed the state.
    LuaBinding::BoxList boxes;
    lua_State* state = nullptr;
    LuaBudget budget;
};

template <typename Fn>
LuaOutcome LuaState::attempt(Fn&& body)
{
    using B = std::remove_reference_t<Fn>;
    return runProtectedBody({ [](void* b, lua_State* L) { (*static_cast<B*>(b))(L); },
                              const_cast<void*>(static_cast<const void*>(std::addressof(body))) });
}

template <typename Fn>
bool LuaState::runProtected(Fn&& body)
{
    const auto outcome = attempt(std::forward<Fn>(body));
    report(outcome);
    return outcome.succeeded();
}

template <typename R, typename... Args>
LuaCall<R> LuaState::tryCall(const char* name, const Args&... args)
{
    constexpr int results = std::is_void_v<R> ? 0 : 1;
    auto invoke = [&](lua_State* L) {
        luaL_checkstack(L, static_cast<int>(sizeof...(Args)) + 2, "too many arguments");
        pushCallableGlobal(L, name);
        (LuaValue::push(L, args), ...);
        lua_call(L, static_cast<int>(sizeof...(Args)), results);
    };

    LuaCall<R> made;
    if constexpr (std::is_void_v<R>)
    {
        made.outcome = attempt(invoke);
    }
    else
    {
        R result {};
        made.outcome = attempt([&](lua_State* L) {
            invoke(L);
            result = LuaValue::read<R>(L, -1);
        });
        if (made.outcome.succeeded())
            made.value = std::move(result);
    }
    return made;
}

template <typename R, typename... Args>
R LuaState::call(const char* name, const Args&... args)
{
    auto result = tryCall<R>(name, args...);
    report(result.outcome);
    if constexpr (!std::is_void_v<R>)
        return std::move(result.value);
}

template <typename R>
R LuaState::getField(const char* table, const char* field)
{
    R result {};
    runProtected([&](lua_State* L) {
        lua_getglobal(L, table);
        lua_getfield(L, -1, field);
        result = LuaValue::read<R>(L, -1);
    });
    return result;
}

template <typename F>
bool LuaState::setFunction(const char* name, F&& function)
{
    return runProtected([&](lua_State* L) {
        LuaBinding::pushFunction(L, std::forward<F>(function));
        lua_setglobal(L, name);
    });
}

template <typename C, typename M>
bool LuaState::setFunction(const char* name, C* object, M method)
{
    return setFunction(name, LuaBinding::bindMember(object, method));
}

template <typename F>
bool LuaState::setTableFunction(const char* table, const char* field, F&& function)
{
    return runProtected([&](lua_State* L) {
        pushTable(L, table);
        LuaBinding::pushFunction(L, std::forward<F>(function));
        lua_setfield(L, -2, field);
    });
}

template <typename C, typename M>
bool LuaState::setTableFunction(const char* table, const char* field, C* object, M method)
{
    return setTableFunction(table, field, LuaBinding::bindMember(object, method));
}
