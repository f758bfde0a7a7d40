#pragma once

namespace Vst3Wrapper
{
// JUCE's window system looks up the ICCCM atoms (WM_PROTOCOLS, WM_STATE, ...) only if some
// client has already created them, once, when it opens its X connection, and later uses the
// missing ones as atom None: creating the editor's window then sets property None, which is a
// BadAtom, and inside a plug-in JUCE installs no X error handler, so Xlib's default one ends
// the host. On a server no window manager ever served (a bare Xvfb, a headless render machine)
// those atoms do not exist. While an instance of this class lives, they do: make one around
// every call into JUCE's factory that may open JUCE's X connection.
class WindowManagerAtoms
{
public:
    WindowManagerAtoms();
    ~WindowManagerAtoms();
    WindowManagerAtoms(const WindowManagerAtoms&) = delete;
    WindowManagerAtoms& operator=(const WindowManagerAtoms&) = delete;

private:
    void* library = nullptr;
    void* display = nullptr;
};
} // namespace Vst3Wrapper
