#pragma once

#include <juce_core/juce_core.h>
#include <lua.h>

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

// The conversions every value crossing between scripts and C++ goes through, so that bound
// functions, their results and the results of script functions all follow the same rules.
// Every reader may use one stack slot above the top.
namespace LuaValue
{
template <typename>
inline constexpr bool unsupported = false;

// A Lua integer unchanged; any other number (a numeric string counts as its number) rounded
// half away from zero and wrapped to 64 bits; anything else 0.
std::int64_t toInteger(lua_State* L, int index);

// A number or numeric string; anything else 0.
double toNumber(lua_State* L, int index);

// A string unchanged, a number as its Lua text; anything else empty.
std::string toString(lua_State* L, int index);

// Narrowing a double beyond the target's range is undefined: such values saturate to
// +-infinity, NaN stays NaN.
template <typename T>
T toFloatingPoint(double number)
{
    constexpr auto largest = static_cast<double>(std::numeric_limits<T>::max());
    if (number > largest)
        return std::numeric_limits<T>::infinity();
    if (number < -largest)
        return -std::numeric_limits<T>::infinity();
    return static_cast<T>(number);
}

template <typename T>
T read(lua_State* L, int index)
{
    if constexpr (std::is_same_v<T, bool>)
        return lua_toboolean(L, index) != 0;
    else if constexpr (std::is_integral_v<T>)
        // Keeps the low bits, so 0xAARRGGBB reaches an int as its ARGB pattern.
        return static_cast<T>(static_cast<std::make_unsigned_t<T>>(static_cast<std::uint64_t>(toInteger(L, index))));
    else if constexpr (std::is_floating_point_v<T>)
        return toFloatingPoint<T>(toNumber(L, index));
    else if constexpr (std::is_same_v<T, std::string>)
        return toString(L, index);
    else if constexpr (std::is_same_v<T, juce::String>)
    {
        const auto bytes = toString(L, index);
        return juce::String::fromUTF8(bytes.data(), static_cast<int>(bytes.size()));
    }
    else
        static_assert(unsupported<T>, "no Lua conversion to this type");
}

template <typename T>
void push(lua_State* L, const T& value)
{
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, bool>)
        lua_pushboolean(L, value ? 1 : 0);
    else if constexpr (std::is_integral_v<D>)
        lua_pushinteger(L, static_cast<lua_Integer>(value));
    else if constexpr (std::is_floating_point_v<D>)
        lua_pushnumber(L, static_cast<lua_Number>(value));
    else if constexpr (std::is_same_v<D, std::string>)
        lua_pushlstring(L, value.data(), value.size());
    else if constexpr (std::is_same_v<D, juce::String>)
        lua_pushlstring(L, value.toRawUTF8(), value.getNumBytesAsUTF8());
    else if constexpr (std::is_convertible_v<const T&, const char*>)
        lua_pushstring(L, value);
    else if constexpr (std::is_same_v<D, std::nullptr_t>)
        lua_pushnil(L);
    else
        static_assert(unsupported<T>, "no Lua conversion from this type");
}
} // namespace LuaValue
