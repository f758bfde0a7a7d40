#include "LuaValue.h"

#include <cmath>

namespace LuaValue
{
namespace
{
// Rounds half away from zero and keeps the value modulo 2^64: out-of-range numbers still give
// their low bits instead of undefined behaviour.
std::int64_t roundAndWrap(double number)
{
    if (!std::isfinite(number))
        return 0;

    constexpr double twoTo63 = 9223372036854775808.0;
    constexpr double twoTo64 = 18446744073709551616.0;
    double wrapped = std::fmod(std::round(number), twoTo64); // exact for integral doubles
    if (wrapped >= twoTo63)
        wrapped -= twoTo64;
    else if (wrapped < -twoTo63)
        wrapped += twoTo64;
    return static_cast<std::int64_t>(wrapped);
}
} // namespace

std::int64_t toInteger(lua_State* L, int index)
{
    if (lua_isinteger(L, index))
        return static_cast<std::int64_t>(lua_tointeger(L, index));

    if (lua_type(L, index) == LUA_TSTRING)
    {
        // Read the string's own number, so that "9007199254740993" keeps every digit.
        size_t length = 0;
        const char* text = lua_tolstring(L, index, &length);
        if (lua_stringtonumber(L, text) != length + 1)
            return 0; // not a number, or a zero byte inside

        const auto result = lua_isinteger(L, -1) ? static_cast<std::int64_t>(lua_tointeger(L, -1))
                                                 : roundAndWrap(lua_tonumber(L, -1));
        lua_pop(L, 1);
        return result;
    }

    int isNumber = 0;
    const auto number = lua_tonumberx(L, index, &isNumber);
    return isNumber != 0 ? roundAndWrap(number) : 0;
}

double toNumber(lua_State* L, int index)
{
    int isNumber = 0;
    const auto number = lua_tonumberx(L, index, &isNumber);
    return isNumber != 0 ? static_cast<double>(number) : 0.0;
}

std::string toString(lua_State* L, int index)
{
    size_t length = 0;
    switch (lua_type(L, index))
    {
        case LUA_TSTRING:
        {
            const char* text = lua_tolstring(L, index, &length);
            return { text, length };
        }
        case LUA_TNUMBER:
        {
            // lua_tolstring turns a number slot into a string in place: convert a copy.
            lua_pushvalue(L, index);
            const char* text = lua_tolstring(L, -1, &length);
            std::string result(text, length);
            lua_pop(L, 1);
            return result;
        }
        default:
            return {};
    }
}
} // namespace LuaValue
