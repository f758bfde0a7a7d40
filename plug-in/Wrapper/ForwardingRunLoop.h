#pragma once

#include "LentInterface.h"
#include <pluginterfaces/gui/iplugview.h>
#include <vector>

namespace Vst3Wrapper
{
class RelayedHandler;

// The run loop one view of the plug-in sees: it registers the view's handlers and timers with
// the host's run loop through relays, and keeps track of which host loop holds which, so it can
// unregister exactly those and cut the relays. JUCE's views share one event handler that keeps
// a set of run loops; a loop of each view's own lets JUCE tell the views apart, where the
// host's single loop would make one view's departure take the others' registrations along.
class ForwardingRunLoop final : public LentInterface<Steinberg::Linux::IRunLoop>
{
public:
    ForwardingRunLoop() = default;
    ~ForwardingRunLoop() override;

    // New registrations go to `hostLoop` (held by a reference); null refuses them. Those made
    // before stay with the loop they were made with.
    void forwardTo(Steinberg::Linux::IRunLoop* hostLoop);
    // Unregisters everything still registered through this loop and cuts its relays.
    void withdrawAll();
    bool holdsNothing() const { return registrations.empty(); }

    Steinberg::tresult PLUGIN_API registerEventHandler(Steinberg::Linux::IEventHandler* handler,
                                                       Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler(Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API registerTimer(Steinberg::Linux::ITimerHandler* handler,
                                                Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult PLUGIN_API unregisterTimer(Steinberg::Linux::ITimerHandler* handler) override;

private:
    // One per register call: the host's loop unregisters a handler with all its descriptors.
    struct Registration
    {
        Steinberg::FUnknown* handler; // the plug-in's, as it was registered
        bool isTimer;
        Steinberg::Linux::IRunLoop* hostLoop; // referenced
        RelayedHandler* relay;                // referenced
    };

    // Registers a relay of `handler` with the host's current loop; `registerWithHost(loop, relay)`
    // makes the host's own call.
    template <typename Handler, typename RegisterWithHost>
    Steinberg::tresult registerRelayed(Handler* handler, bool isTimer, RegisterWithHost registerWithHost);
    Steinberg::tresult add(Steinberg::FUnknown* handler, bool isTimer, RelayedHandler* relay,
                           Steinberg::Linux::IRunLoop* loop, Steinberg::tresult registered);
    Steinberg::tresult remove(Steinberg::FUnknown* handler, bool isTimer);
    static void withdraw(const Registration& registration);

    Steinberg::Linux::IRunLoop* host = nullptr;
    std::vector<Registration> registrations;
};
} // namespace Vst3Wrapper
