#pragma once

#include "FilteredParameterChanges.h"
#include "SampleWindow.h"

namespace Vst3Wrapper
{
// The host's input parameter changes as one window of its process call sees them: every
// queue shows only its points inside the window, at offsets counted from the window's
// start. JUCE's wrapper applies the last point of each queue before it processes, so a
// change takes effect at the start of the window that holds it, not at the start of the
// whole call.
class ParameterChangesWindow final : public FilteredParameterChanges
{
public:
    void show(Steinberg::Vst::IParameterChanges* changes, const SampleWindow& window) noexcept;

private:
    bool keeps(Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value) const noexcept override;
    Steinberg::int32 shownOffset(Steinberg::int32 sampleOffset) const noexcept override;
    // Queues beyond maxQueues are not cut: the first window gets them whole, which is what
    // the wrapper does with an uncut call, and later windows do not see them.
    bool lendsWhole(Steinberg::Vst::IParamValueQueue& queue) noexcept override;

    SampleWindow window;
};
} // namespace Vst3Wrapper
