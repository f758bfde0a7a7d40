#include "RelayedHandler.h"

// JUCE defines the ids of the Linux view interfaces it uses itself; its views register no timers.
namespace Steinberg
{
DEF_CLASS_IID(Linux::ITimerHandler)
} // namespace Steinberg

namespace Vst3Wrapper
{
using namespace Steinberg;

RelayedHandler::RelayedHandler(Linux::IEventHandler* eventHandler) : relaysEvents(true), events(eventHandler) {}

RelayedHandler::RelayedHandler(Linux::ITimerHandler* timerHandler) : relaysEvents(false), timer(timerHandler) {}

void RelayedHandler::cut()
{
    events = nullptr;
    timer = nullptr;
}

tresult PLUGIN_API RelayedHandler::queryInterface(const TUID queried, void** object)
{
    // Each relay answers only for the kind of handler it stands in for.
    if (relaysEvents && FUnknownPrivate::iidEqual(queried, Linux::IEventHandler::iid))
        *object = static_cast<Linux::IEventHandler*>(this);
    else if (!relaysEvents && FUnknownPrivate::iidEqual(queried, Linux::ITimerHandler::iid))
        *object = static_cast<Linux::ITimerHandler*>(this);
    else if (FUnknownPrivate::iidEqual(queried, FUnknown::iid))
        *object = relaysEvents ? static_cast<FUnknown*>(static_cast<Linux::IEventHandler*>(this))
                               : static_cast<FUnknown*>(static_cast<Linux::ITimerHandler*>(this));
    else
    {
        *object = nullptr;
        return kNoInterface;
    }
    addRef();
    return kResultOk;
}

uint32 PLUGIN_API RelayedHandler::addRef()
{
    return ++references;
}

uint32 PLUGIN_API RelayedHandler::release()
{
    const auto left = --references;
    if (left == 0)
        delete this;
    return left;
}

// The handler may unregister itself while it answers, which lets go of this relay: it stays
// alive until the call has returned.
void PLUGIN_API RelayedHandler::onFDIsSet(Linux::FileDescriptor fd)
{
    addRef();
    if (events != nullptr)
        events->onFDIsSet(fd);
    release();
}

void PLUGIN_API RelayedHandler::onTimer()
{
    addRef();
    if (timer != nullptr)
        timer->onTimer();
    release();
}
} // namespace Vst3Wrapper
