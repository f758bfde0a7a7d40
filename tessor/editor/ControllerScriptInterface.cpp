/*
 * Wraps Controller methods as Lua functions that reach the controller only through a shared
 * pointer to it, and installs them as globals and as fields of the Settings table. guarded covers
 * any method and answers a value-initialised result once the pointer holds null; guardedGetter
 * answers the caller's default instead. registerIn does all the pushing in one protected call,
 * with pushSettingsTable leaving the Settings table on the stack for the field setters.
 */
#include "ControllerScriptInterface.h"

#include "Controller.h"

#include <lauxlib.h>

#include <string>
#include <type_traits>
#include <utility>

namespace ControllerScriptInterface
{
namespace
{
using Target = std::shared_ptr<Controller*>;

// The lambda keeps its own copy of the shared pointer, so it can outlive the controller and still
// read null safely rather than a freed object.
template <typename R, typename... A>
auto guarded(const Target& target, R (Controller::*method)(A...))
{
    return [target, method](A... arguments) -> R {
        if (auto* controller = *target)
            return (controller->*method)(std::move(arguments)...);
        if constexpr (!std::is_void_v<R>)
            return R {};
    };
}

// A settings getter answers its default argument once the controller is gone.
template <typename R>
auto guardedGetter(const Target& target, R (Controller::*method)(std::string, R))
{
    return [target, method](std::string key, R defaultValue) -> R {
        if (auto* controller = *target)
            return (controller->*method)(std::move(key), std::move(defaultValue));
        return defaultValue;
    };
}

void pushSettingsTable(lua_State* L)
{
    // lua_getglobal pushes the value whatever its type; a non-nil value is left pushed as the
    // target of the fields.
    if (lua_getglobal(L, "Settings") != LUA_TNIL)
        return; // a table keeps its other fields
    // Pops the nil, then pushes a new table twice: one copy becomes the global, the other stays at
    // the stack top for lua_setfield.
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setglobal(L, "Settings");
}
} // namespace

void registerIn(LuaState& state, const Target& target)
{
    // One protected call: this runs for every widget of a design.
    state.runProtected([&target](lua_State* L) {
        const auto global = [L](const char* name, auto function) {
            LuaBinding::pushFunction(L, std::move(function));
            lua_setglobal(L, name);
        };
        global("openUrl", guarded(target, &Controller::openUrl));
        global("toBase64", guarded(target, &Controller::toBase64));
        global("getSystemStats", guarded(target, &Controller::getSystemStats));
        global("getOperatingSystemName", guarded(target, &Controller::getOperatingSystemName));
        global("showPanel", guarded(target, &Controller::showPanel));
        global("hidePanel", guarded(target, &Controller::hidePanel));
        global("getDPI", guarded(target, &Controller::getDPI));
        global("getScaling", guarded(target, &Controller::getScaling));
        global("setScaling", guarded(target, &Controller::setScaling));
        global("switchDesign", guarded(target, &Controller::switchDesign));
        global("setToggled", guarded(target, &Controller::setToggled));
        global("setRadio", guarded(target, &Controller::setRadio));
        global("setToggable", guarded(target, &Controller::setToggable));

        pushSettingsTable(L);
        const auto field = [L](const char* name, auto function) {
            LuaBinding::pushFunction(L, std::move(function));
            // Index -2 is the Settings table, just below the pushed function; lua_setfield pops
            // only the function, so the table stays for the next field.
            lua_setfield(L, -2, name);
        };
        field("getDoubleValue", guardedGetter(target, &Controller::getDoubleValue));
        field("setDoubleValue", guarded(target, &Controller::setDoubleValue));
        field("getIntValue", guardedGetter(target, &Controller::getIntValue));
        field("setIntValue", guarded(target, &Controller::setIntValue));
        field("getStringValue", guardedGetter(target, &Controller::getStringValue));
        field("setStringValue", guarded(target, &Controller::setStringValue));
        field("saveIfNeeded", guarded(target, &Controller::saveIfNeeded));
    });
}
} // namespace ControllerScriptInterface
