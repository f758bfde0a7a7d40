#pragma once

#include "LentInterface.h"
#include "WindowedIndex.h"
#include <array>
#include <pluginterfaces/vst/ivstparameterchanges.h>

namespace Vst3Wrapper
{
// The host's input parameter changes without the points whose value is not a finite number.
// JUCE's wrapper hands a queue's last point to its parameter as it is, and a NaN parameter
// makes JUCE's slider take every update as a change and repost it for ever. So a non-finite
// point leaves the parameter at the value it had before that point, as if the host had not
// sent it (the edit controller keeps such a value out as well).
class FiniteParameterChanges final : public LentInterface<Steinberg::Vst::IParameterChanges>
{
public:
    // No host sends more than one queue per parameter; beyond this many, a queue with a
    // non-finite point is left out whole.
    static constexpr Steinberg::int32 maxQueues = 256;

    void show(Steinberg::Vst::IParameterChanges* changes) noexcept;

    Steinberg::int32 PLUGIN_API getParameterCount() override;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32 index) override;
    // Input changes are the host's to add.
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const Steinberg::Vst::ParamID& id,
                                                                   Steinberg::int32& index) override;

private:
    class FiniteQueue final : public LentInterface<Steinberg::Vst::IParamValueQueue>
    {
    public:
        void show(Steinberg::Vst::IParamValueQueue* queue);
        bool isWhole() const noexcept;

        Steinberg::Vst::ParamID PLUGIN_API getParameterId() override;
        Steinberg::int32 PLUGIN_API getPointCount() override;
        Steinberg::tresult PLUGIN_API getPoint(Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                               Steinberg::Vst::ParamValue& value) override;
        Steinberg::tresult PLUGIN_API addPoint(Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value,
                                               Steinberg::int32& index) override;

    private:
        bool isFinite(Steinberg::int32 sourceIndex);

        Steinberg::Vst::IParamValueQueue* source = nullptr;
        WindowedIndex points;
    };

    Steinberg::Vst::IParameterChanges* source = nullptr;
    std::array<FiniteQueue, maxQueues> queues;
    FiniteQueue beyond; // checks a queue past maxQueues
};
} // namespace Vst3Wrapper
