#pragma once

#include "LentInterface.h"
#include "SampleWindow.h"
#include "WindowedIndex.h"
#include <array>
#include <pluginterfaces/vst/ivstparameterchanges.h>

namespace Vst3Wrapper
{
// The host's input parameter changes as one window of its process call sees them: every
// queue shows only its points inside the window, at offsets counted from the window's
// start. JUCE's wrapper applies the last point of each queue before it processes, so a
// change takes effect at the start of the window that holds it, not at the start of the
// whole call.
class ParameterChangesWindow final : public LentInterface<Steinberg::Vst::IParameterChanges>
{
public:
    // Queues beyond this many are not cut: the first window gets them whole, which is what
    // the wrapper does with an uncut call, and later windows do not see them.
    static constexpr Steinberg::int32 maxQueues = 256;

    void show(Steinberg::Vst::IParameterChanges* changes, const SampleWindow& window) noexcept;

    Steinberg::int32 PLUGIN_API getParameterCount() override;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32 index) override;
    // Input changes are the host's to add.
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const Steinberg::Vst::ParamID& id,
                                                                   Steinberg::int32& index) override;

private:
    class QueueWindow final : public LentInterface<Steinberg::Vst::IParamValueQueue>
    {
    public:
        void show(Steinberg::Vst::IParamValueQueue* queue, const SampleWindow& window);

        Steinberg::Vst::ParamID PLUGIN_API getParameterId() override;
        Steinberg::int32 PLUGIN_API getPointCount() override;
        Steinberg::tresult PLUGIN_API getPoint(Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                               Steinberg::Vst::ParamValue& value) override;
        Steinberg::tresult PLUGIN_API addPoint(Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value,
                                               Steinberg::int32& index) override;

    private:
        bool isInside(Steinberg::int32 sourceIndex);

        Steinberg::Vst::IParamValueQueue* source = nullptr;
        SampleWindow window;
        WindowedIndex points;
    };

    Steinberg::Vst::IParameterChanges* source = nullptr;
    SampleWindow window;
    std::array<QueueWindow, maxQueues> queues;
};
} // namespace Vst3Wrapper
