#pragma once

#include "LentInterface.h"
#include "WindowedIndex.h"
#include <array>
#include <pluginterfaces/vst/ivstparameterchanges.h>

namespace Vst3Wrapper
{
// Lends the host's input parameter changes with every queue showing only the points a
// subclass keeps, at the offsets it shows them at; nothing is copied or allocated. A
// subclass decides what becomes of a queue past the first maxQueues.
class FilteredParameterChanges : public LentInterface<Steinberg::Vst::IParameterChanges>
{
public:
    static constexpr Steinberg::int32 maxQueues = 256;

    Steinberg::int32 PLUGIN_API getParameterCount() override;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32 index) override;
    // Input changes are the host's to add.
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const Steinberg::Vst::ParamID& id,
                                                                   Steinberg::int32& index) override;

protected:
    void lend(Steinberg::Vst::IParameterChanges* changes) noexcept;

    virtual bool keeps(Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value) const noexcept = 0;
    virtual Steinberg::int32 shownOffset(Steinberg::int32 sampleOffset) const noexcept;
    // Whether a queue past maxQueues is lent whole; otherwise it is hidden.
    virtual bool lendsWhole(Steinberg::Vst::IParamValueQueue& queue) noexcept = 0;

    // Whether `queue` keeps every one of its points.
    bool keepsAll(Steinberg::Vst::IParamValueQueue& queue) noexcept;

private:
    class FilteredQueue final : public LentInterface<Steinberg::Vst::IParamValueQueue>
    {
    public:
        void show(Steinberg::Vst::IParamValueQueue* queue, const FilteredParameterChanges& filter);
        bool isWhole() const noexcept;

        Steinberg::Vst::ParamID PLUGIN_API getParameterId() override;
        Steinberg::int32 PLUGIN_API getPointCount() override;
        Steinberg::tresult PLUGIN_API getPoint(Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                               Steinberg::Vst::ParamValue& value) override;
        Steinberg::tresult PLUGIN_API addPoint(Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value,
                                               Steinberg::int32& index) override;

    private:
        bool isKept(Steinberg::int32 sourceIndex);

        Steinberg::Vst::IParamValueQueue* source = nullptr;
        const FilteredParameterChanges* owner = nullptr;
        WindowedIndex points;
    };

    Steinberg::Vst::IParameterChanges* source = nullptr;
    std::array<FilteredQueue, maxQueues> queues;
    FilteredQueue beyond; // checks a queue past maxQueues
};
} // namespace Vst3Wrapper
