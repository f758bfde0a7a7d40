// The one place where the module talks to Xlib itself rather than through JUCE: JUCE reads
// these atoms before any of the module's code could reach its X connection. Xlib is opened at
// run time, as JUCE opens it, so the module still loads where there is no libX11.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "WindowManagerAtoms.h"
#include <cstdlib>
#include <dlfcn.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace Vst3Wrapper
{
namespace
{
using OpenDisplay = ::Display* (*) (const char*);
using InternAtoms = Status (*)(::Display*, char**, int, Bool, Atom*);
using CloseDisplay = int (*)(::Display*);

// The atoms JUCE looks up only if they exist and then uses unchecked (as a property name and
// type, in the protocols list, as a message type). The window manager hints it looks up that
// way (_NET_WM_STATE, _NET_WM_WINDOW_TYPE, ...) it checks against None before use, and takes
// their presence for an extended window manager: those are left as the server has them.
const char* const juceAtoms[] = { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE" };

// The display JUCE's window system connects to.
const char* juceDisplayName()
{
    const char* name = std::getenv("DISPLAY");
    return name != nullptr && *name != '\0' ? name : ":0.0";
}
} // namespace

WindowManagerAtoms::WindowManagerAtoms()
{
    // JUCE reads the atoms once per connection, when its window system starts.
    if (juce::XWindowSystem::getInstanceWithoutCreating() != nullptr)
        return;
    library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr)
        return;
    auto open = reinterpret_cast<OpenDisplay>(dlsym(library, "XOpenDisplay"));
    auto intern = reinterpret_cast<InternAtoms>(dlsym(library, "XInternAtoms"));
    if (open == nullptr || intern == nullptr || dlsym(library, "XCloseDisplay") == nullptr)
        return;
    auto* connection = open(juceDisplayName());
    if (connection == nullptr)
        return;
    display = connection;
    constexpr int count = (int) (sizeof(juceAtoms) / sizeof(juceAtoms[0]));
    Atom created[count] {};
    // Waits for the server's answer, so the atoms exist once this returns.
    intern(connection, const_cast<char**>(juceAtoms), count, False, created);
}

WindowManagerAtoms::~WindowManagerAtoms()
{
    // Held open until JUCE's own connection is up: a server whose last client leaves resets
    // and forgets its atoms.
    if (display != nullptr)
        reinterpret_cast<CloseDisplay>(dlsym(library, "XCloseDisplay"))(static_cast<::Display*>(display));
    if (library != nullptr)
        dlclose(library);
}
} // namespace Vst3Wrapper
