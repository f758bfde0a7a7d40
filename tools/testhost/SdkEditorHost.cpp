/*
 * Hosts a plug-in's editor through the VST3 SDK and Xlib, not through JUCE's hosting. It loads the
 * module, makes a component and controller, and attaches the controller's X11 editor view to a
 * bare window of its own. The frame hands the view this host's run loop and routes its resize
 * requests to the window, and run serves that loop while draining the host's own X events. A
 * failed step leaves its reason in error; the destructor closes the view before the instance and
 * the module go.
 */
#include "SdkEditorHost.h"
#include "SdkReferences.h"
#include <X11/Xlib.h>

namespace testhost
{
using namespace Steinberg;

namespace
{
bool answers(const TUID queried, const TUID& iid, void** object, void* self)
{
    // Answers the named interface or FUnknown with self, without adding a reference.
    const bool known = FUnknownPrivate::iidEqual(queried, iid) || FUnknownPrivate::iidEqual(queried, FUnknown::iid);
    *object = known ? self : nullptr;
    return known;
}
} // namespace

tresult PLUGIN_API SdkEditorHost::Frame::queryInterface(const TUID queried, void** object)
{
    // A view reaches the run loop by querying its frame, so the frame forwards that query to the
    // host's loop.
    if (FUnknownPrivate::iidEqual(queried, Linux::IRunLoop::iid))
        return host.loop.queryInterface(queried, object);
    return answers(queried, IPlugFrame::iid, object, this) ? kResultOk : kNoInterface;
}

tresult PLUGIN_API SdkEditorHost::Frame::resizeView(IPlugView* resized, ViewRect* newSize)
{
    // Only the host's own view may resize; its window follows first, then the view gets its new
    // size through onSize.
    if (resized == nullptr || newSize == nullptr || resized != host.view)
        return kInvalidArgument;
    host.resizeWindow(*newSize);
    return resized->onSize(newSize);
}

tresult PLUGIN_API SdkEditorHost::EditCounter::queryInterface(const TUID queried, void** object)
{
    return answers(queried, Vst::IComponentHandler::iid, object, this) ? kResultOk : kNoInterface;
}

SdkEditorHost::SdkEditorHost(const juce::String& bundlePath, juce::Point<int> windowTopLeft)
    : module(std::make_unique<SdkModule>(bundlePath))
{
    // Without a factory no instance is made and no editor opens; error holds the module's reason.
    if (module->getFactory() == nullptr)
    {
        error = module->getError();
        return;
    }
    instance = std::make_unique<SdkInstance>(*module->getFactory(), &handler);
    if (!instance->isMade())
    {
        error = "the module made no audio component and edit controller";
        return;
    }
    openEditor(windowTopLeft);
}

bool SdkEditorHost::openEditor(juce::Point<int> windowTopLeft)
{
    display = XOpenDisplay(nullptr);
    if (display == nullptr)
    {
        error = "no X display";
        return false;
    }
    view = instance->getController()->createView(Vst::ViewType::kEditor);
    ViewRect size {};
    // The view must accept X11 embedding and report a positive size; a view reporting 400 by 300
    // gets a 400 by 300 window.
    if (view == nullptr || view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID) != kResultTrue
        || view->getSize(&size) != kResultOk || size.getWidth() <= 0 || size.getHeight() <= 0)
    {
        error = "the plug-in gave no X11 editor view";
        return false;
    }
    viewSize = { 0, 0, size.getWidth(), size.getHeight() };
    // A plain window: no properties, no protocols, nothing a window manager would read.
    window = XCreateSimpleWindow(display, DefaultRootWindow(display), windowTopLeft.x, windowTopLeft.y,
                                 (unsigned) size.getWidth(), (unsigned) size.getHeight(), 0, 0, 0);
    XMapWindow(display, window);
    XSync(display, False);
    // The frame is set before attached, so while attaching the view can already find the run loop
    // and ask for resizes.
    view->setFrame(&frame);
    if (view->attached(reinterpret_cast<void*>(window), kPlatformTypeX11EmbedWindowID) != kResultOk)
    {
        error = "the view refused to attach to the host's window";
        // On refusal error is set, so closeEditor later skips removed() for a view that never
        // attached.
        view->setFrame(nullptr);
        return false;
    }
    return true;
}

void SdkEditorHost::resizeWindow(const ViewRect& size)
{
    viewSize = { 0, 0, size.getWidth(), size.getHeight() };
    // viewSize records any size, but only a positive one reaches the X window.
    if (display != nullptr && window != 0 && size.getWidth() > 0 && size.getHeight() > 0)
    {
        XResizeWindow(display, window, (unsigned) size.getWidth(), (unsigned) size.getHeight());
        XFlush(display);
    }
}

void SdkEditorHost::drainOwnEvents()
{
    // The host's own connection receives events for its window; reading them off keeps its queue
    // from growing while the loop runs.
    while (display != nullptr && XPending(display) > 0)
    {
        XEvent event;
        XNextEvent(display, &event);
    }
}

void SdkEditorHost::run(int milliseconds)
{
    loop.runFor(milliseconds, [this] { drainOwnEvents(); });
}

void SdkEditorHost::closeEditor()
{
    if (view == nullptr)
        return;
    // Every failed path sets error, so removed() goes only to a view that attached.
    if (error.isEmpty())
        view->removed();
    view->setFrame(nullptr);
    release(view);
}

SdkEditorHost::~SdkEditorHost()
{
    closeEditor();
    // The view goes first, then the instance that made it, then the module, and the X window and
    // display last.
    instance.reset();
    module.reset();
    if (display != nullptr)
    {
        if (window != 0)
            XDestroyWindow(display, window);
        XCloseDisplay(display);
    }
}
} // namespace testhost
