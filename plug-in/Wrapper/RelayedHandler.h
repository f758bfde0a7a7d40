#pragma once

#include <atomic>
#include <pluginterfaces/gui/iplugview.h>

namespace Vst3Wrapper
{
// What a host run loop is given in place of one of the plug-in's event or timer handlers: it
// passes the host's calls on until it is cut, and does nothing afterwards, so a host that
// still holds it (or calls it once more from a loop it is iterating) never reaches a handler
// that is gone. Reference counted, as the host may keep it for a while.
class RelayedHandler final : public Steinberg::Linux::IEventHandler, public Steinberg::Linux::ITimerHandler
{
public:
    explicit RelayedHandler(Steinberg::Linux::IEventHandler* events);
    explicit RelayedHandler(Steinberg::Linux::ITimerHandler* timer);

    // From now on the host's calls end here.
    void cut();

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID queried, void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

    void PLUGIN_API onFDIsSet(Steinberg::Linux::FileDescriptor fd) override;
    void PLUGIN_API onTimer() override;

private:
    ~RelayedHandler() = default;

    const bool relaysEvents;
    Steinberg::Linux::IEventHandler* events = nullptr;
    Steinberg::Linux::ITimerHandler* timer = nullptr;
    std::atomic<Steinberg::uint32> references { 1 };
};
} // namespace Vst3Wrapper
