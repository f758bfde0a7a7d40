/*
 * Reads and drives the X screen over a display connection of its own. It gives window geometry and
 * stacking on the root, grabs root-window pixels, and sends synthetic pointer input through the
 * XTest extension. Each method returns an empty result or false when no display opened, and the
 * input methods also need XTest. All coordinates are on the root window, as geometryOf reports
 * them, so one window's geometry can be passed straight to grab, move, click or drag.
 */
#include "XScreen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace testhost
{
XScreen::XScreen() : display(XOpenDisplay(nullptr))
{
    if (display == nullptr)
        return;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // Records whether XTest is present; the input methods check this first.
    xtest = XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor) != 0;
}

XScreen::~XScreen()
{
    if (display != nullptr)
        XCloseDisplay(display);
}

juce::Rectangle<int> XScreen::rootBounds() const
{
    if (display == nullptr)
        return {};
    const auto screen = DefaultScreen(display);
    return { 0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen) };
}

bool XScreen::hasAtom(const char* name) const
{
    // only_if_exists is True, so the atom is looked up and never created; asking leaves the server
    // unchanged.
    return display != nullptr && XInternAtom(display, name, True) != None;
}

std::optional<XScreen::Geometry> XScreen::geometryOf(WindowId window) const
{
    if (display == nullptr || window == 0)
        return std::nullopt;
    XWindowAttributes attributes {};
    if (XGetWindowAttributes(display, window, &attributes) == 0)
        return std::nullopt;
    int x = 0, y = 0;
    Window child = 0;
    // Translating the window's origin to the root gives its on-screen position at any nesting
    // depth. The size is the inside size without the border, and mapped means the window and all
    // its ancestors are mapped.
    if (XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child) == 0)
        return std::nullopt;
    return Geometry { { x, y, attributes.width, attributes.height }, attributes.map_state == IsViewable };
}

std::vector<XScreen::WindowId> XScreen::childrenOf(WindowId window) const
{
    std::vector<WindowId> result;
    if (display == nullptr || window == 0)
        return result;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) != 0 && children != nullptr)
    {
        result.assign(children, children + count);
        XFree(children);
    }
    return result;
}

std::optional<XScreen::Geometry> XScreen::topmostMappedChildOf(WindowId window) const
{
    const auto children = childrenOf(window);
    // XQueryTree lists children bottom to top, so walking in reverse finds the topmost mapped
    // child first.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (auto geometry = geometryOf(*it); geometry.has_value() && geometry->mapped)
            return geometry;
    return std::nullopt;
}

bool XScreen::move(juce::Point<int> onRoot) const
{
    if (display == nullptr || !xtest)
        return false;
    XTestFakeMotionEvent(display, DefaultScreen(display), onRoot.x, onRoot.y, CurrentTime);
    // The sync makes sure the fake event has reached the server before the call returns.
    XSync(display, False);
    return true;
}

bool XScreen::click(juce::Point<int> onRoot, int button) const
{
    if (display == nullptr || !xtest)
        return false;
    XTestFakeMotionEvent(display, DefaultScreen(display), onRoot.x, onRoot.y, CurrentTime);
    XTestFakeButtonEvent(display, (unsigned int) button, True, CurrentTime);
    XTestFakeButtonEvent(display, (unsigned int) button, False, CurrentTime);
    XSync(display, False);
    return true;
}

bool XScreen::drag(juce::Point<int> from, juce::Point<int> to, int button) const
{
    if (display == nullptr || !xtest)
        return false;
    XTestFakeMotionEvent(display, DefaultScreen(display), from.x, from.y, CurrentTime);
    XTestFakeButtonEvent(display, (unsigned int) button, True, CurrentTime);
    XSync(display, False);
    // Steps, so that a receiver that reads the motion as a drag sees more than a jump.
    constexpr int steps = 8;
    for (int i = 1; i <= steps; ++i)
    {
        // With integer steps from (0,0) to (80,40), the pointer visits (10,5), (20,10) and so on,
        // and i = 8 lands exactly on the target.
        const auto p = from + (to - from) * i / steps;
        // XTest delays each of these events by 10 ms on the server, spacing the motion out in
        // time.
        XTestFakeMotionEvent(display, DefaultScreen(display), p.x, p.y, 10);
        XSync(display, False);
    }
    XTestFakeButtonEvent(display, (unsigned int) button, False, 10);
    XSync(display, False);
    return true;
}

namespace
{
// The channel of `pixel` under `mask`, scaled to 8 bits.
juce::uint8 channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    // The shift finds the mask's lowest set bit. For a 565 red mask 0xF800 the shift is 11 and the
    // maximum 31, so a raw value of 16 becomes 16·255/31 = 131.
    while (((mask >> shift) & 1) == 0)
        ++shift;
    const auto maximum = mask >> shift;
    return (juce::uint8) (((pixel & mask) >> shift) * 255 / maximum);
}
} // namespace

juce::Image XScreen::grab(juce::Rectangle<int> area) const
{
    // Clipped to the screen, so an area partly off screen grabs only its visible part, and one
    // wholly off screen returns an empty image.
    area = area.getIntersection(rootBounds());
    if (display == nullptr || area.isEmpty())
        return {};
    auto* pixels = XGetImage(display, DefaultRootWindow(display), area.getX(), area.getY(),
                             (unsigned int) area.getWidth(), (unsigned int) area.getHeight(), AllPlanes, ZPixmap);
    if (pixels == nullptr)
        return {};

    juce::Image image(juce::Image::ARGB, area.getWidth(), area.getHeight(), false);
    {
        // The BitmapData's scope ends before the image is returned, so the written pixels are in
        // the image by then.
        const juce::Image::BitmapData out(image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
            {
                const auto pixel = XGetPixel(pixels, x, y);
                out.setPixelColour(x, y,
                                   juce::Colour(channel(pixel, pixels->red_mask), channel(pixel, pixels->green_mask),
                                                channel(pixel, pixels->blue_mask)));
            }
    }
    // The XImage is freed once its pixels have been copied out.
    XDestroyImage(pixels);
    return image;
}
} // namespace testhost
