#pragma once

#include "ForwardingRunLoop.h"
#include "ViewFrame.h"
#include <atomic>
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/gui/iplugviewcontentscalesupport.h>

namespace Vst3Wrapper
{
// Stands between the host and JUCE's editor view, for its frame and run loop. JUCE's view
// unregisters its run-loop handlers through its frame inside removed(), so a host that takes
// the frame away first (setFrame(nullptr) before removed(), which the interfaces allow) left
// them registered; and JUCE's views share one event handler that drops all of a run loop's
// entries when one view goes, so closing one of two editors on a shared host loop left the
// other unserved. This proxy gives JUCE a frame of its own whose run loop is the proxy's,
// forwarding to the host's: JUCE keeps that frame until removed() has run, each view registers
// and unregisters only its own handlers, and once removed() has run (or the proxy is released)
// nothing of the view is left with any host loop. Every other call goes straight through.
class ViewProxy final : public Steinberg::IPlugView, public Steinberg::IPlugViewContentScaleSupport
{
public:
    // Takes over one reference to the wrapped view.
    explicit ViewProxy(Steinberg::IPlugView* view);
    virtual ~ViewProxy();

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID queried, void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

    // IPlugView
    Steinberg::tresult PLUGIN_API isPlatformTypeSupported(Steinberg::FIDString type) override;
    Steinberg::tresult PLUGIN_API attached(void* parent, Steinberg::FIDString type) override;
    // Afterwards nothing of the view is registered with a host loop.
    Steinberg::tresult PLUGIN_API removed() override;
    Steinberg::tresult PLUGIN_API onWheel(float distance) override;
    Steinberg::tresult PLUGIN_API onKeyDown(Steinberg::char16 key, Steinberg::int16 keyCode,
                                            Steinberg::int16 modifiers) override;
    Steinberg::tresult PLUGIN_API onKeyUp(Steinberg::char16 key, Steinberg::int16 keyCode,
                                          Steinberg::int16 modifiers) override;
    Steinberg::tresult PLUGIN_API getSize(Steinberg::ViewRect* size) override;
    Steinberg::tresult PLUGIN_API onSize(Steinberg::ViewRect* newSize) override;
    Steinberg::tresult PLUGIN_API onFocus(Steinberg::TBool state) override;
    // While attached, the wrapped view keeps the proxy's frame until removed().
    Steinberg::tresult PLUGIN_API setFrame(Steinberg::IPlugFrame* frame) override;
    Steinberg::tresult PLUGIN_API canResize() override;
    Steinberg::tresult PLUGIN_API checkSizeConstraint(Steinberg::ViewRect* rect) override;

    // IPlugViewContentScaleSupport, answered only when the wrapped view supports it.
    Steinberg::tresult PLUGIN_API setContentScaleFactor(ScaleFactor factor) override;

private:
    void takeFrameAway();

    Steinberg::IPlugView* const view;
    Steinberg::IPlugViewContentScaleSupport* const scaling;
    ForwardingRunLoop runLoop;
    ViewFrame frame;
    bool isAttached = false;
    bool viewHasFrame = false;
    std::atomic<Steinberg::uint32> references { 1 };
};
} // namespace Vst3Wrapper
