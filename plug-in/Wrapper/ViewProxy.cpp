/*
 * Stands between the host and a plug-in view and passes most calls straight through. It keeps the
 * view's content-scale interface, a `ViewFrame` for the view, and a run loop of its own. When the
 * host sets a frame, the host's run loop goes to that loop and the view gets the inner frame.
 * Removing the view or taking its frame away withdraws what the view registered. `isAttached` and
 * `viewHasFrame` record what must still be undone when the proxy goes. Once the process is
 * exiting, `removed` and `setFrame` leave everything in place.
 */
#include "ViewProxy.h"
#include "KeptAtExit.h"

namespace Vst3Wrapper
{
using namespace Steinberg;

namespace
{
IPlugViewContentScaleSupport* scalingOf(IPlugView* view)
{
    IPlugViewContentScaleSupport* scaling = nullptr;
    // A successful query adds a reference, which the destructor releases.
    if (view->queryInterface(IPlugViewContentScaleSupport::iid, reinterpret_cast<void**>(&scaling)) != kResultOk)
        return nullptr;
    return scaling;
}
} // namespace

ViewProxy::ViewProxy(IPlugView* wrapped)
    : view(wrapped), scaling(scalingOf(wrapped)), frame(*this, runLoop)
{
    // Counted so that the module is kept loaded while a host still holds this view during exit.
    ProcessExit::objectMade();
}

ViewProxy::~ViewProxy()
{
    // A host that lets go of an attached view: the view leaves its window first.
    if (isAttached)
        removed();
    // The host frame is cleared before the view's frame is taken away, so later resize requests go
    // nowhere.
    frame.showIn(nullptr);
    takeFrameAway();
    if (scaling != nullptr)
        scaling->release();
    view->release();
}

tresult PLUGIN_API ViewProxy::queryInterface(const TUID queried, void** object)
{
    if (FUnknownPrivate::iidEqual(queried, FUnknown::iid) || FUnknownPrivate::iidEqual(queried, IPlugView::iid))
    {
        *object = static_cast<IPlugView*>(this);
        addRef();
        return kResultOk;
    }
    if (FUnknownPrivate::iidEqual(queried, IPlugViewContentScaleSupport::iid))
    {
        // Content scaling is offered only when the wrapped view supports it.
        if (scaling == nullptr)
        {
            *object = nullptr;
            return kNoInterface;
        }
        *object = static_cast<IPlugViewContentScaleSupport*>(this);
        addRef();
        return kResultOk;
    }
    return view->queryInterface(queried, object);
}

uint32 PLUGIN_API ViewProxy::addRef()
{
    return ++references;
}

uint32 PLUGIN_API ViewProxy::release()
{
    const auto left = --references;
    if (left == 0)
        KeptAtExit::letGo(this);
    return left;
}

tresult PLUGIN_API ViewProxy::isPlatformTypeSupported(FIDString type)
{
    return view->isPlatformTypeSupported(type);
}

tresult PLUGIN_API ViewProxy::attached(void* parent, FIDString type)
{
    const auto result = view->attached(parent, type);
    // Called whether or not the attach succeeded, after JUCE has made the statics it needs for
    // views.
    ProcessExit::watchAfter(ProcessExit::Moment::viewAttached);
    if (result == kResultOk)
        isAttached = true;
    return result;
}

tresult PLUGIN_API ViewProxy::removed()
{
    // The view stays in its window: taking it out reaches JUCE's statics.
    if (ProcessExit::hasBegun())
        return kResultOk;
    const auto result = view->removed();
    isAttached = false;
    // A host that cleared the frame while the view was attached left it in place; it is taken away
    // now.
    if (!frame.isShown())
        takeFrameAway();
    // Clears whatever the view registered with the loop, even when the frame stays.
    runLoop.withdrawAll();
    return result;
}

tresult PLUGIN_API ViewProxy::onWheel(float distance)
{
    return view->onWheel(distance);
}

tresult PLUGIN_API ViewProxy::onKeyDown(char16 key, int16 keyCode, int16 modifiers)
{
    return view->onKeyDown(key, keyCode, modifiers);
}

tresult PLUGIN_API ViewProxy::onKeyUp(char16 key, int16 keyCode, int16 modifiers)
{
    return view->onKeyUp(key, keyCode, modifiers);
}

tresult PLUGIN_API ViewProxy::getSize(ViewRect* size)
{
    return view->getSize(size);
}

tresult PLUGIN_API ViewProxy::onSize(ViewRect* newSize)
{
    return view->onSize(newSize);
}

tresult PLUGIN_API ViewProxy::onFocus(TBool state)
{
    return view->onFocus(state);
}

tresult PLUGIN_API ViewProxy::setFrame(IPlugFrame* hostFrame)
{
    // During exit the view keeps its frame and the loop keeps its registrations.
    if (ProcessExit::hasBegun())
        return kResultTrue;
    frame.showIn(hostFrame);
    if (hostFrame == nullptr)
    {
        // JUCE's view unregisters through its frame in removed(): until then it keeps this one.
        if (!isAttached)
            takeFrameAway();
        return kResultTrue;
    }
    Linux::IRunLoop* hostLoop = nullptr;
    // The host's run loop is optional; without one, nothing is forwarded.
    if (hostFrame->queryInterface(Linux::IRunLoop::iid, reinterpret_cast<void**>(&hostLoop)) != kResultOk)
        hostLoop = nullptr;
    runLoop.forwardTo(hostLoop);
    // Releases the reference the query added.
    if (hostLoop != nullptr)
        hostLoop->release();
    // Set before the call, whatever it returns, so `takeFrameAway` will clear the view's frame
    // later.
    viewHasFrame = true;
    return view->setFrame(&frame);
}

tresult PLUGIN_API ViewProxy::canResize()
{
    return view->canResize();
}

tresult PLUGIN_API ViewProxy::checkSizeConstraint(ViewRect* rect)
{
    return view->checkSizeConstraint(rect);
}

tresult PLUGIN_API ViewProxy::setContentScaleFactor(ScaleFactor factor)
{
    // Without scaling support the call reports kResultFalse and does nothing.
    return scaling != nullptr ? scaling->setContentScaleFactor(factor) : kResultFalse;
}

void ViewProxy::takeFrameAway()
{
    // The view is told to drop its frame only if it was given one.
    if (viewHasFrame)
        view->setFrame(nullptr);
    viewHasFrame = false;
    runLoop.withdrawAll();
    runLoop.forwardTo(nullptr);
}
} // namespace Vst3Wrapper
