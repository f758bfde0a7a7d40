#include "LuaBinding.h"

namespace LuaBinding
{
namespace
{
int deleteBox(lua_State* L)
{
    auto** slot = static_cast<BoxBase**>(lua_touserdata(L, 1));
    const auto* box = *slot;
    *slot = nullptr; // a call of the closure from here on finds no box
    delete box;
    return 0;
}
} // namespace

BoxBase** pushBoxSlot(lua_State* L)
{
    auto** slot = static_cast<BoxBase**>(lua_newuserdata(L, sizeof(BoxBase*)));
    *slot = nullptr; // the metatable may fail to allocate: __gc must find a valid pointer
    if (luaL_newmetatable(L, "korvane.BoundFunction") != 0)
    {
        lua_pushcfunction(L, deleteBox);
        lua_setfield(L, -2, "__gc");
        lua_pushboolean(L, 0);
        lua_setfield(L, -2, "__metatable"); // scripts never reach the box, but keep it sealed
    }
    lua_setmetatable(L, -2);
    return slot;
}

void raise(lua_State* L, const std::string& message)
{
    lua_pushlstring(L, message.data(), message.size());
    lua_error(L);
    std::terminate(); // lua_error never returns
}
} // namespace LuaBinding
