/*
 * Implements the IRunLoop that a Linux VST3 view receives through its frame, keeping the
 * registered descriptor watches and timers in two vectors. runFor repeats a turn of poll, then due
 * timers, then the host's callback until its time is up. Each poll waits no longer than 10 ms, the
 * end of the run, or the earliest timer deadline. Handlers may register or unregister during their
 * own callbacks, so both serving steps iterate over copies and recheck registration before each
 * call.
 */
#include "HostRunLoop.h"
#include <algorithm>
#include <poll.h>

namespace testhost
{
using namespace Steinberg;

namespace
{
// Unregisters every entry of the handler: the host's loop forgets a handler with all it holds.
template <typename Entry, typename Handler>
tresult removeAll(std::vector<Entry>& entries, Handler* handler)
{
    const auto before = entries.size();
    entries.erase(std::remove_if(entries.begin(), entries.end(), [handler](const Entry& e) { return e.handler == handler; }),
                  entries.end());
    // Gives kResultFalse when the handler had nothing registered, so a second unregister is
    // reported as such.
    return entries.size() != before ? kResultOk : kResultFalse;
}
} // namespace

tresult PLUGIN_API HostRunLoop::queryInterface(const TUID queried, void** object)
{
    // Answers only IRunLoop and FUnknown with itself; addRef and release are fixed at 1, so no
    // count changes here.
    const bool known = FUnknownPrivate::iidEqual(queried, Linux::IRunLoop::iid)
                       || FUnknownPrivate::iidEqual(queried, FUnknown::iid);
    *object = known ? this : nullptr;
    return known ? kResultOk : kNoInterface;
}

tresult PLUGIN_API HostRunLoop::registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
    if (handler == nullptr || fd < 0)
        return kInvalidArgument;
    // A handler may watch several descriptors; each pair becomes its own watch, and duplicates are
    // kept.
    watches.push_back({ handler, fd });
    return kResultOk;
}

tresult PLUGIN_API HostRunLoop::unregisterEventHandler(Linux::IEventHandler* handler)
{
    return removeAll(watches, handler);
}

tresult PLUGIN_API HostRunLoop::registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
    // A zero interval is refused; a timer's first call comes one interval after registration, not
    // at once.
    if (handler == nullptr || milliseconds == 0)
        return kInvalidArgument;
    const auto interval = std::chrono::milliseconds(milliseconds);
    timers.push_back({ handler, interval, Clock::now() + interval });
    return kResultOk;
}

tresult PLUGIN_API HostRunLoop::unregisterTimer(Linux::ITimerHandler* handler)
{
    return removeAll(timers, handler);
}

void HostRunLoop::runFor(int milliseconds, const std::function<void()>& betweenTurns)
{
    const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
    // As a do-while, even runFor(0, ...) serves once and calls betweenTurns once.
    do
    {
        serveDescriptors(std::min(end, Clock::now() + std::chrono::milliseconds(10)));
        runDueTimers();
        betweenTurns();
    } while (Clock::now() < end);
}

bool HostRunLoop::isWatched(const Watch& watch) const
{
    return std::any_of(watches.begin(), watches.end(),
                       [&watch](const Watch& w) { return w.handler == watch.handler && w.fd == watch.fd; });
}

void HostRunLoop::serveDescriptors(Clock::time_point until)
{
    for (const auto& timer : timers)
        until = std::min(until, timer.due);
    // A deadline already passed gives a negative wait, clamped to 0 below so poll returns at once
    // instead of blocking indefinitely on -1.
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    // A handler may register and unregister while it is served: work on a copy, and skip what
    // has been unregistered meanwhile.
    const auto served = watches;
    std::vector<pollfd> fds;
    for (const auto& watch : served)
        fds.push_back({ watch.fd, POLLIN, 0 });
    // With no watches poll just sleeps for the wait; a timeout (0) or an error (-1) skips serving.
    if (::poll(fds.data(), fds.size(), (int) std::max<long long>(wait, 0)) <= 0)
        return;
    for (size_t i = 0; i < served.size(); ++i)
        if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0 && isWatched(served[i]))
            served[i].handler->onFDIsSet(served[i].fd);
}

void HostRunLoop::runDueTimers()
{
    const auto now = Clock::now();
    const auto due = timers;
    for (const auto& timer : due)
    {
        if (timer.due > now)
            continue;
        // Looks the timer up by handler in the live list: a timer unregistered by an earlier
        // callback in this turn is skipped, and the new due time goes into the live entry, not the
        // copy.
        auto registered = std::find_if(timers.begin(), timers.end(),
                                       [&timer](const Timer& t) { return t.handler == timer.handler; });
        if (registered == timers.end())
            continue;
        // The next due time counts from now, not from the old due time: a 50 ms timer served 30 ms
        // late next fires 50 ms after this turn, so late turns delay later calls rather than
        // bunching them.
        registered->due = now + registered->interval;
        timer.handler->onTimer();
    }
}
} // namespace testhost
