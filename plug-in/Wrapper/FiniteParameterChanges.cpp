#include "FiniteParameterChanges.h"
#include <cmath>

namespace Vst3Wrapper
{
using namespace Steinberg;

void FiniteParameterChanges::show(Vst::IParameterChanges* changes) noexcept
{
    source = changes;
}

int32 PLUGIN_API FiniteParameterChanges::getParameterCount()
{
    return source->getParameterCount();
}

Vst::IParamValueQueue* PLUGIN_API FiniteParameterChanges::getParameterData(int32 index)
{
    auto* queue = index < 0 ? nullptr : source->getParameterData(index);
    if (queue == nullptr)
        return nullptr;
    if (index >= maxQueues)
    {
        beyond.show(queue);
        return beyond.isWhole() ? queue : nullptr;
    }
    auto& shown = queues[(size_t) index];
    shown.show(queue);
    return &shown;
}

Vst::IParamValueQueue* PLUGIN_API FiniteParameterChanges::addParameterData(const Vst::ParamID&, int32& index)
{
    index = -1;
    return nullptr;
}

void FiniteParameterChanges::FiniteQueue::show(Vst::IParamValueQueue* queue)
{
    source = queue;
    points.reset(source->getPointCount(), [this](int32 i) { return isFinite(i); });
}

bool FiniteParameterChanges::FiniteQueue::isWhole() const noexcept
{
    return points.size() == source->getPointCount();
}

Vst::ParamID PLUGIN_API FiniteParameterChanges::FiniteQueue::getParameterId()
{
    return source->getParameterId();
}

int32 PLUGIN_API FiniteParameterChanges::FiniteQueue::getPointCount()
{
    return points.size();
}

tresult PLUGIN_API FiniteParameterChanges::FiniteQueue::getPoint(int32 index, int32& sampleOffset,
                                                                 Vst::ParamValue& value)
{
    const auto at = points.sourceIndex(index, [this](int32 i) { return isFinite(i); });
    return at < 0 ? kResultFalse : source->getPoint(at, sampleOffset, value);
}

tresult PLUGIN_API FiniteParameterChanges::FiniteQueue::addPoint(int32, Vst::ParamValue, int32& index)
{
    index = -1;
    return kResultFalse;
}

bool FiniteParameterChanges::FiniteQueue::isFinite(int32 sourceIndex)
{
    int32 offset = 0;
    Vst::ParamValue value = 0.0;
    return source->getPoint(sourceIndex, offset, value) == kResultOk && std::isfinite(value);
}
} // namespace Vst3Wrapper
