#pragma once

#include "LuaState.h"

#include <memory>

class Controller;

// The controller functions a script state gets: thirteen globals and the seven functions of the
// global table Settings. Arguments and results convert as every bound function's do (LuaValue).
namespace ControllerScriptInterface
{
// Registers them in `state`, replacing globals of the same names. A nil Settings becomes a new
// table; an existing table keeps its other fields. Every function reaches the controller through
// `target`: once it holds null, a call does nothing and returns the default (a getter's own
// default argument, else an empty string or 0).
void registerIn(LuaState& state, const std::shared_ptr<Controller*>& target);
} // namespace ControllerScriptInterface
