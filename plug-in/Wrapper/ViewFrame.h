#pragma once

#include <pluginterfaces/gui/iplugview.h>

namespace Vst3Wrapper
{
// The frame a ViewProxy hands the view it wraps: resize requests reach the host's frame as the
// proxy's, and the run loop the view finds is the proxy's own. Lives inside the proxy and
// counts no references (the view does not hold its frame by one).
class ViewFrame final : public Steinberg::IPlugFrame
{
public:
    ViewFrame(Steinberg::IPlugView& shownAs, Steinberg::Linux::IRunLoop& runLoop);
    virtual ~ViewFrame() = default;

    // The host's frame resize requests go to; null once the host has taken it away.
    void showIn(Steinberg::IPlugFrame* hostFrame) { host = hostFrame; }
    bool isShown() const { return host != nullptr; }

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID queried, void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;

private:
    Steinberg::IPlugView& proxy;
    Steinberg::Linux::IRunLoop& loop;
    Steinberg::IPlugFrame* host = nullptr;
};
} // namespace Vst3Wrapper
