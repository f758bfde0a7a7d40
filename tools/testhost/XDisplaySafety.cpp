/*
 * When DISPLAY is set and non-empty, makes Xlib thread-safe and installs an X error handler that
 * ignores every error.
 */
#include "XDisplaySafety.h"

#include <X11/Xlib.h>
#include <cstdlib>

namespace testhost
{
namespace
{
int ignoreXError(Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

void makeXDisplaySafeForHosting()
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
        return;
    XInitThreads();
    XSetErrorHandler(ignoreXError);
}
} // namespace testhost
