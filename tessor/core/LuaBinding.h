#pragma once

#include "LuaValue.h"

#include <lauxlib.h>

#include <exception>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

// Turns a C++ callable into a Lua C closure. The callable lives in a userdata upvalue that the
// closure owns, so it is destroyed with the last reference to the closure (at the latest when
// the state closes); a call that still reaches the closure then does nothing and returns no
// values. Objects the callable points to are not owned.
namespace LuaBinding
{
template <typename R, typename... A>
struct Signature
{
    using Result = R;
    using Arguments = std::tuple<std::decay_t<A>...>;
};

template <typename F>
struct CallableTraits : CallableTraits<decltype(&F::operator())>
{
};
template <typename R, typename... A>
struct CallableTraits<R (*)(A...)> : Signature<R, A...>
{
};
template <typename C, typename R, typename... A>
struct CallableTraits<R (C::*)(A...)> : Signature<R, A...>
{
};
template <typename C, typename R, typename... A>
struct CallableTraits<R (C::*)(A...) const> : Signature<R, A...>
{
};
template <typename C, typename R, typename... A>
struct CallableTraits<R (C::*)(A...) noexcept> : Signature<R, A...>
{
};
template <typename C, typename R, typename... A>
struct CallableTraits<R (C::*)(A...) const noexcept> : Signature<R, A...>
{
};

// Lua deletes a box through its userdata's __gc. A finaliser can fail before it runs, though
// (one the collector starts deep in nested C calls meets Lua's C stack limit), and Lua then
// frees the userdata without calling it again. So every state also lists the boxes its
// finalisers have not deleted, and closing the state deletes what is left.
struct BoxBase
{
    virtual ~BoxBase() = default;
    BoxBase* previous = nullptr;
    BoxBase* next = nullptr;
};

class BoxList
{
public:
    BoxList() = default;
    BoxList(const BoxList&) = delete;
    BoxList& operator=(const BoxList&) = delete;
    ~BoxList(); // deletes every box still listed

    void add(BoxBase* box) noexcept;
    void remove(BoxBase* box) noexcept;

private:
    BoxBase* first = nullptr;
};

// Makes `list` the state's list, kept in its registry. The list must outlive lua_close, whose
// finalisers still use it; boxes made in a state without a list are deleted by __gc alone.
void useBoxList(lua_State* L, BoxList* list);

template <typename F>
struct Box final : BoxBase
{
    explicit Box(F f) : function(std::move(f)) {}
    F function;
};

// Pushes a userdata holding an empty box pointer, with the metatable whose __gc deletes the box.
BoxBase** pushBoxSlot(lua_State* L);

// Puts the box into its slot and onto the state's list.
void keepBox(lua_State* L, BoxBase** slot, BoxBase* box) noexcept;

// Raises the Lua error that a C++ exception in a bound function becomes.
[[noreturn]] void raise(lua_State* L, const std::string& message);

template <typename Arguments, std::size_t... I>
Arguments readArguments([[maybe_unused]] lua_State* L, std::index_sequence<I...>)
{
    // Missing arguments read as nil; extra ones are never looked at.
    return Arguments { LuaValue::read<std::tuple_element_t<I, Arguments>>(L, static_cast<int>(I) + 1)... };
}

template <typename F>
int trampoline(lua_State* L)
{
    // Lua finalises newest first, so while a state closes (or a cycle collects both) an older
    // object's finaliser can call this closure after its box was deleted: then it does nothing.
    auto* box = *static_cast<BoxBase**>(lua_touserdata(L, lua_upvalueindex(1)));
    if (box == nullptr)
        return 0;
    auto& function = static_cast<Box<F>*>(box)->function;

    using Traits = CallableTraits<F>;
    using Arguments = typename Traits::Arguments;
    using R = typename Traits::Result;
    constexpr auto count = std::tuple_size_v<Arguments>;

    // Lua API errors must unwind as Lua errors, so only the C++ call itself is guarded.
    luaL_checkstack(L, static_cast<int>(count) + 2, "too many arguments");
    auto arguments = readArguments<Arguments>(L, std::make_index_sequence<count> {});

    std::string failure;
    if constexpr (std::is_void_v<R>)
    {
        try
        {
            std::apply(function, std::move(arguments));
            return 0;
        }
        catch (const std::exception& e)
        {
            failure = e.what();
        }
        catch (...)
        {
            failure = "caught (...) exception";
        }
    }
    else
    {
        std::optional<std::decay_t<R>> result;
        try
        {
            result.emplace(std::apply(function, std::move(arguments)));
        }
        catch (const std::exception& e)
        {
            failure = e.what();
        }
        catch (...)
        {
            failure = "caught (...) exception";
        }
        if (result.has_value())
        {
            LuaValue::push(L, *result);
            return 1;
        }
    }
    raise(L, failure);
}

template <typename F>
void pushFunction(lua_State* L, F&& function)
{
    using D = std::decay_t<F>;
    auto** slot = pushBoxSlot(L);
    keepBox(L, slot, new Box<D>(std::forward<F>(function)));
    lua_pushcclosure(L, &trampoline<D>, 1);
}

template <typename C, typename M, typename R, typename... A>
auto bindMember(C* object, M method, Signature<R, A...>)
{
    return [object, method](A... arguments) -> R { return (object->*method)(std::forward<A>(arguments)...); };
}

template <typename C, typename M>
auto bindMember(C* object, M method)
{
    // CallableTraits<M> derives from Signature<R, A...>, which deduces the exact parameter types.
    return bindMember(object, method, CallableTraits<M> {});
}
} // namespace LuaBinding
