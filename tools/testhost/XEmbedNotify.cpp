/*
 * Sends each current child of a window an XEmbed embedded-notify client message over a display
 * connection of its own. It syncs before closing, so the messages reach the server.
 */
#include "XEmbedNotify.h"

#include <X11/Xlib.h>

namespace testhost
{
bool sendXEmbedEmbeddedNotify(unsigned long embedder)
{
    constexpr long embeddedNotify = 0, protocolVersion = 0;
    auto* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // If the query fails or the window has no children, nothing is sent, but the result is still
    // true.
    if (XQueryTree(display, embedder, &root, &parent, &children, &count) != 0 && children != nullptr)
    {
        for (unsigned int i = 0; i < count; ++i)
        {
            // Zero-initialised, so any data field not set below stays zero.
            XEvent event {};
            event.xclient.type = ClientMessage;
            event.xclient.window = children[i];
            event.xclient.message_type = XInternAtom(display, "_XEMBED", False);
            event.xclient.format = 32;
            event.xclient.data.l[0] = CurrentTime;
            event.xclient.data.l[1] = embeddedNotify;
            event.xclient.data.l[3] = (long) embedder;
            event.xclient.data.l[4] = protocolVersion;
            XSendEvent(display, children[i], False, NoEventMask, &event);
        }
        XFree(children);
    }
    // Without this sync the sent events could be dropped unflushed when the display closes.
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}
} // namespace testhost
