/*
 * Keeps the bookkeeping behind bound C++ functions: each box sits in a userdata slot whose __gc
 * deletes it, and the state's BoxList, found through a registry entry keyed by boxListKey's
 * address, links the boxes so that its destructor deletes those whose finaliser never ran.
 */
#include "LuaBinding.h"

namespace LuaBinding
{
namespace
{
// Only its address is used, as a registry key no other code can collide with.
const char boxListKey = 0;

BoxList* listOf(lua_State* L) noexcept
{
    lua_rawgetp(L, LUA_REGISTRYINDEX, &boxListKey);
    auto* list = static_cast<BoxList*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return list;
}

int deleteBox(lua_State* L)
{
    auto** slot = static_cast<BoxBase**>(lua_touserdata(L, 1));
    auto* box = *slot;
    *slot = nullptr; // a call of the closure from here on finds no box
    // The box leaves the list before it is deleted, so the list never holds a freed box; an empty
    // slot skips the lookup.
    if (auto* list = box != nullptr ? listOf(L) : nullptr)
        list->remove(box);
    delete box;
    return 0;
}
} // namespace

BoxList::~BoxList()
{
    while (first != nullptr)
    {
        auto* box = first;
        remove(box);
        delete box;
    }
}

void BoxList::add(BoxBase* box) noexcept
{
    box->previous = nullptr;
    box->next = first;
    if (first != nullptr)
        first->previous = box;
    first = box;
}

void BoxList::remove(BoxBase* box) noexcept
{
    if (box->previous != nullptr)
        box->previous->next = box->next;
    else
        first = box->next;
    if (box->next != nullptr)
        box->next->previous = box->previous;
    box->previous = box->next = nullptr;
}

void useBoxList(lua_State* L, BoxList* list)
{
    lua_pushlightuserdata(L, list);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &boxListKey);
}

void keepBox(lua_State* L, BoxBase** slot, BoxBase* box) noexcept
{
    *slot = box;
    if (auto* list = listOf(L))
        list->add(box);
}

BoxBase** pushBoxSlot(lua_State* L)
{
    auto** slot = static_cast<BoxBase**>(lua_newuserdata(L, sizeof(BoxBase*)));
    *slot = nullptr; // the metatable may fail to allocate: __gc must find a valid pointer
    // Nonzero only when the metatable was just created, so the finaliser is set up once per state
    // and shared by every later slot.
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
