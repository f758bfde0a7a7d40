/*
 * Opens the default X display and maps an 800 by 600 top-level window on it, releasing both on
 * destruction.
 */
#include "XParentWindow.h"
#include <X11/Xlib.h>

XParentWindow::XParentWindow() : display(XOpenDisplay(nullptr))
{
    // Without a display the window stays 0, so isOpen reports false.
    if (display == nullptr)
        return;
    window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 800, 600, 0, 0, 0);
    XMapWindow(display, window);
    XSync(display, False);
}

XParentWindow::~XParentWindow()
{
    if (display == nullptr)
        return;
    if (window != 0)
        XDestroyWindow(display, window);
    XCloseDisplay(display);
}
