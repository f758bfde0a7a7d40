#pragma once

struct _XDisplay; // Xlib's Display, kept out of this header with its macros

// A mapped top-level X window on $DISPLAY for a plug-in's view to be embedded in, as a host's
// editor window is; gone with this object.
class XParentWindow
{
public:
    XParentWindow();
    ~XParentWindow();
    XParentWindow(const XParentWindow&) = delete;
    XParentWindow& operator=(const XParentWindow&) = delete;

    bool isOpen() const { return window != 0; }
    void* id() const { return reinterpret_cast<void*>(window); }

private:
    _XDisplay* display = nullptr;
    unsigned long window = 0;
};
