/*
 * Relays one view's run-loop registrations to the host's loop. Each register call wraps the
 * plug-in's handler in a RelayedHandler and registers that relay with the current host loop. A
 * Registration is recorded only when the host accepts it, and it holds references to its loop and
 * relay. Unregistering, withdrawAll and the destructor withdraw the matching records from the loop
 * they were made with. They cut each relay and drop both references.
 */
#include "ForwardingRunLoop.h"
#include "RelayedHandler.h"
#include <algorithm>

namespace Vst3Wrapper
{
using namespace Steinberg;

ForwardingRunLoop::~ForwardingRunLoop()
{
    // Registrations are withdrawn before the host reference is dropped. Each one holds its own
    // loop reference, so the order only matters for the current loop.
    withdrawAll();
    forwardTo(nullptr);
}

void ForwardingRunLoop::forwardTo(Linux::IRunLoop* hostLoop)
{
    // The new loop gains its reference before the old one is released, so passing the same loop
    // again never drops it to zero in between.
    if (hostLoop != nullptr)
        hostLoop->addRef();
    auto* const previous = host;
    host = hostLoop;
    if (previous != nullptr)
        previous->release();
}

void ForwardingRunLoop::withdrawAll()
{
    // Taken out first: the host may call back into this loop while it unregisters.
    auto leaving = std::move(registrations);
    // registrations is left empty before any host call, so a callback during unregistering finds
    // nothing to withdraw twice.
    registrations.clear();
    for (const auto& registration : leaving)
        withdraw(registration);
}

tresult PLUGIN_API ForwardingRunLoop::registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
    // The host is handed the relay in place of the plug-in's handler.
    return registerRelayed(handler, false, [fd](Linux::IRunLoop& loop, RelayedHandler* relay) {
        return loop.registerEventHandler(relay, fd);
    });
}

tresult PLUGIN_API ForwardingRunLoop::unregisterEventHandler(Linux::IEventHandler* handler)
{
    return remove(handler, false);
}

tresult PLUGIN_API ForwardingRunLoop::registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
    return registerRelayed(handler, true, [milliseconds](Linux::IRunLoop& loop, RelayedHandler* relay) {
        return loop.registerTimer(relay, milliseconds);
    });
}

tresult PLUGIN_API ForwardingRunLoop::unregisterTimer(Linux::ITimerHandler* handler)
{
    return remove(handler, true);
}

template <typename Handler, typename RegisterWithHost>
tresult ForwardingRunLoop::registerRelayed(Handler* handler, bool isTimer, RegisterWithHost registerWithHost)
{
    if (handler == nullptr)
        return kInvalidArgument;
    if (host == nullptr)
        return kResultFalse;
    // The record keeps this loop, so a later forwardTo does not move an existing registration.
    auto* const loop = host;
    auto* const relay = new RelayedHandler(handler);
    // The host's registration call runs before add is entered, and add only receives its result.
    return add(handler, isTimer, relay, loop, registerWithHost(*loop, relay));
}

tresult ForwardingRunLoop::add(FUnknown* handler, bool isTimer, RelayedHandler* relay, Linux::IRunLoop* loop,
                               tresult registered)
{
    if (registered != kResultOk)
    {
        // On refusal the relay is cut and released and nothing is recorded.
        relay->cut();
        relay->release();
        return registered;
    }
    // This reference is released in withdraw.
    loop->addRef();
    registrations.push_back({ handler, isTimer, loop, relay });
    return kResultOk;
}

tresult ForwardingRunLoop::remove(FUnknown* handler, bool isTimer)
{
    // A handler is matched by pointer and by kind. A handler registered twice has two records, and
    // both are withdrawn.
    const auto isLeaving = [&](const Registration& r) { return r.handler == handler && r.isTimer == isTimer; };
    std::vector<Registration> leaving;
    std::copy_if(registrations.begin(), registrations.end(), std::back_inserter(leaving), isLeaving);
    // Matches leave the list before the host is called, for the same reason as in withdrawAll.
    registrations.erase(std::remove_if(registrations.begin(), registrations.end(), isLeaving), registrations.end());
    for (const auto& registration : leaving)
        withdraw(registration);
    // kResultFalse means the handler was not registered as this kind.
    return leaving.empty() ? kResultFalse : kResultOk;
}

void ForwardingRunLoop::withdraw(const Registration& registration)
{
    if (registration.isTimer)
        registration.hostLoop->unregisterTimer(registration.relay);
    else
        registration.hostLoop->unregisterEventHandler(registration.relay);
    // The relay is cut only after the host has unregistered it; releasing it and the loop ends
    // this record's ownership.
    registration.relay->cut();
    registration.relay->release();
    registration.hostLoop->release();
}
} // namespace Vst3Wrapper
