/*
 * Opens a module's editor the way a host built on the VST3 SDK's interfaces alone does, inside a
 * JUCE component that serves as the host's top-level window. Host builds the module, then the
 * instance, then the view. It sizes and shows the window from getSize, then attaches the view by
 * the window's X ID; any failed step returns early and leaves attached false, which isOpen
 * reports. Frame holds references to Host's viewBounds and window, so a resizeView writes the size
 * that getViewBounds returns. Frame also hands the plug-in's descriptors and timers to the JUCE
 * message loop, which must be running for the plug-in to be served.
 */
#include "SdkFrameSession.h"
#include "SdkInstance.h"
#include "SdkModule.h"
#include "XEmbedNotify.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <pluginterfaces/gui/iplugview.h>
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace testhost
{
namespace
{
using namespace Steinberg;

// The frame the view is attached with: it follows every resizeView as most DAWs do (the host's
// window takes the size, then the view gets onSize), and is the run loop the plug-in registers
// its descriptors and timers with, served by the JUCE message loop.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class Frame final : public IPlugFrame, public Linux::IRunLoop
{
public:
    Frame(juce::Component& windowToResize, juce::Rectangle<int>& viewBoundsToKeep)
        : window(windowToResize), viewBounds(viewBoundsToKeep)
    {
    }

    // Descriptors still registered when the frame is destroyed are removed from the JUCE loop, so
    // no fd callback can reach this frame afterwards.
    ~Frame()
    {
        for (const auto& entry : handlers)
            juce::LinuxEventLoop::unregisterFdCallback(entry.first);
    }

    // Host sets this before setFrame; resizeView accepts requests from this view only.
    IPlugView* view = nullptr;

    // FUnknown is answered with the IPlugFrame base because both bases derive from FUnknown, and a
    // direct cast to FUnknown would be ambiguous.
    tresult PLUGIN_API queryInterface(const TUID queriedId, void** object) override
    {
        using FUnknownPrivate::iidEqual;
        if (iidEqual(queriedId, IPlugFrame::iid) || iidEqual(queriedId, FUnknown::iid))
            *object = static_cast<IPlugFrame*>(this);
        else if (iidEqual(queriedId, Linux::IRunLoop::iid))
            *object = static_cast<Linux::IRunLoop*>(this);
        else
            *object = nullptr;
        return *object != nullptr ? kResultOk : kNoInterface;
    }
    // Reference counting does nothing here: the frame lives exactly as long as Host and is never
    // deleted through release.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    tresult PLUGIN_API resizeView(IPlugView* requester, ViewRect* newSize) override
    {
        if (requester == nullptr || requester != view || newSize == nullptr)
            return kInvalidArgument;
        // Only the rect's extent is kept. Left 10, top 20, right 810, bottom 620 gives an 800 by
        // 600 rectangle at the origin.
        viewBounds = { newSize->getWidth(), newSize->getHeight() };
        window.setSize(newSize->getWidth(), newSize->getHeight());
        view->onSize(newSize);
        return kResultTrue;
    }

    tresult PLUGIN_API registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd) override
    {
        if (handler == nullptr)
            return kInvalidArgument;
        // operator[] makes an empty list for a new descriptor. The JUCE callback is registered
        // only with the first handler, so one callback serves every handler that shares the
        // descriptor.
        auto& list = handlers[fd];
        if (list.empty())
            juce::LinuxEventLoop::registerFdCallback(fd, [this](int descriptor) { serve(descriptor); });
        list.push_back(handler);
        return kResultTrue;
    }

    tresult PLUGIN_API unregisterEventHandler(Linux::IEventHandler* handler) override
    {
        // A handler may be listed under several descriptors and is removed from each. A descriptor
        // left with no handler is unregistered and erased, and the loop continues from the
        // iterator that erase returns.
        for (auto it = handlers.begin(); it != handlers.end();)
        {
            auto& list = it->second;
            list.erase(std::remove(list.begin(), list.end(), handler), list.end());
            if (list.empty())
            {
                juce::LinuxEventLoop::unregisterFdCallback(it->first);
                it = handlers.erase(it);
            }
            else
                ++it;
        }
        return kResultTrue;
    }

    tresult PLUGIN_API registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds) override
    {
        if (handler == nullptr || milliseconds == 0)
            return kInvalidArgument;
        // Each registration gets its own juce::Timer, so a handler registered twice is called by
        // two timers.
        timers.push_back(std::make_unique<TimerCaller>(*handler, (int) milliseconds));
        return kResultTrue;
    }

    tresult PLUGIN_API unregisterTimer(Linux::ITimerHandler* handler) override
    {
        // Matches on handler identity, so every TimerCaller for that handler goes; destroying one
        // stops its timer.
        const auto calls = [handler](const auto& timer) { return &timer->handler == handler; };
        timers.erase(std::remove_if(timers.begin(), timers.end(), calls), timers.end());
        return kResultTrue;
    }

private:
    struct TimerCaller : juce::Timer
    {
        TimerCaller(Linux::ITimerHandler& toCall, int milliseconds) : handler(toCall) { startTimer(milliseconds); }
        ~TimerCaller() override { stopTimer(); }
        void timerCallback() override { handler.onTimer(); }
        Linux::ITimerHandler& handler;
    };

    // A handler may unregister itself or another one while it is served.
    void serve(int descriptor)
    {
        // The list is copied before any handler runs, and each handler is checked against the live
        // list before it is called. A handler unregistered earlier in this pass is therefore
        // skipped.
        const auto snapshot = handlers[descriptor];
        for (auto* handler : snapshot)
        {
            const auto& now = handlers[descriptor];
            if (std::find(now.begin(), now.end(), handler) != now.end())
                handler->onFDIsSet(descriptor);
        }
    }

    juce::Component& window;
    // Refers into Host, which declares viewBounds and window before frame, so both exist when the
    // frame is built.
    juce::Rectangle<int>& viewBounds;
    std::map<int, std::vector<Linux::IEventHandler*>> handlers;
    std::vector<std::unique_ptr<TimerCaller>> timers;
};
#pragma GCC diagnostic pop

struct HostWindow : juce::Component
{
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::black); }
};
} // namespace

struct SdkFrameSession::Host
{
    Host(const juce::String& bundlePath, juce::Point<int> windowTopLeft)
    {
        // Each step needs the one before it. An early return can leave view null or set, and the
        // destructor copes with whatever point was reached.
        module = std::make_unique<SdkModule>(bundlePath);
        if (module->getFactory() == nullptr)
            return;
        instance = std::make_unique<SdkInstance>(*module->getFactory(), nullptr);
        if (!instance->isMade() || !instance->isConnected())
            return;
        view = instance->getController()->createView(Vst::ViewType::kEditor);
        // A view that cannot embed into an X11 window by ID is given up.
        if (view == nullptr || view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID) != kResultTrue)
            return;
        ViewRect size {};
        if (view->getSize(&size) != kResultOk)
            return;
        viewBounds = { size.getWidth(), size.getHeight() };

        window.setOpaque(true);
        window.setBounds(viewBounds.withPosition(windowTopLeft));
        // addToDesktop creates the native peer; before this call getPeer would be null and there
        // would be no window ID to attach to.
        window.addToDesktop(0);
        window.setVisible(true);
        auto* peer = window.getPeer();
        if (peer == nullptr)
            return;
        // On Linux the peer's native handle is the X window, carried as a pointer and narrowed to
        // X's unsigned long.
        const auto handle = (unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle();

        // The view and frame are set before attached, so a resizeView the plug-in makes while
        // attaching is accepted.
        frame.view = view;
        view->setFrame(&frame);
        attached = view->attached(reinterpret_cast<void*>(handle), kPlatformTypeX11EmbedWindowID) == kResultOk;
        // Sent only after a successful attach, when the plug-in's window is already a child of the
        // host's window.
        if (attached)
            sendXEmbedEmbeddedNotify(handle);
    }

    ~Host()
    {
        // removed only follows a successful attached. setFrame(nullptr) comes before release, so
        // the view keeps no pointer to this frame.
        if (view != nullptr)
        {
            if (attached)
                view->removed();
            view->setFrame(nullptr);
            view->release();
        }
        window.removeFromDesktop();
        // The instance goes before the module, since its objects come from the library whose
        // ModuleExit the module's destruction calls.
        instance.reset();
        module.reset();
    }

    std::unique_ptr<SdkModule> module;
    std::unique_ptr<SdkInstance> instance;
    IPlugView* view = nullptr;
    bool attached = false;
    juce::Rectangle<int> viewBounds;
    HostWindow window;
    Frame frame { window, viewBounds };
};

SdkFrameSession::SdkFrameSession(const juce::String& bundlePath, juce::Point<int> windowTopLeft)
    : host(std::make_unique<Host>(bundlePath, windowTopLeft))
{
}

SdkFrameSession::~SdkFrameSession() = default;

bool SdkFrameSession::isOpen() const
{
    // Open means the attach succeeded and the host's window is still on the desktop.
    return host->attached && host->window.isOnDesktop();
}

juce::Rectangle<int> SdkFrameSession::getViewBounds() const
{
    return host->viewBounds;
}

unsigned long SdkFrameSession::getHostWindowId() const
{
    auto* peer = host->window.getPeer();
    // Returns 0 when the window has no peer.
    return peer != nullptr ? (unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle() : 0ul;
}
} // namespace testhost
