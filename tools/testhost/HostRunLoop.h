#pragma once

#include <chrono>
#include <functional>
#include <pluginterfaces/gui/iplugview.h>
#include <vector>

namespace testhost
{
// The run loop a Linux VST3 host lends plug-in views through their frame: it watches the file
// descriptors and runs the timers they register, on the thread that calls runFor, as a
// host's own event loop does.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor" // the SDK's interfaces have no virtual destructors
class HostRunLoop final : public Steinberg::Linux::IRunLoop
{
public:
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID queried, void** object) override;
    // Owned by the host, not by references.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    Steinberg::tresult PLUGIN_API registerEventHandler(Steinberg::Linux::IEventHandler* handler,
                                                       Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler(Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API registerTimer(Steinberg::Linux::ITimerHandler* handler,
                                                Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult PLUGIN_API unregisterTimer(Steinberg::Linux::ITimerHandler* handler) override;

    // Serves what is registered for `milliseconds`, calling `betweenTurns` after every turn
    // (at least every 10 ms) for the host's own work.
    void runFor(int milliseconds, const std::function<void()>& betweenTurns);

    bool holdsAnything() const { return !watches.empty() || !timers.empty(); }

private:
    using Clock = std::chrono::steady_clock;

    struct Watch
    {
        Steinberg::Linux::IEventHandler* handler;
        int fd;
    };
    struct Timer
    {
        Steinberg::Linux::ITimerHandler* handler;
        Clock::duration interval;
        Clock::time_point due;
    };

    void serveDescriptors(Clock::time_point until);
    void runDueTimers();
    bool isWatched(const Watch& watch) const;

    std::vector<Watch> watches;
    std::vector<Timer> timers;
};
#pragma GCC diagnostic pop
} // namespace testhost
