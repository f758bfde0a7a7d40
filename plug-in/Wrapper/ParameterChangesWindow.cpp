#include "ParameterChangesWindow.h"

namespace Vst3Wrapper
{
using namespace Steinberg;

void ParameterChangesWindow::show(Vst::IParameterChanges* changes, const SampleWindow& shownWindow) noexcept
{
    source = changes;
    window = shownWindow;
}

int32 PLUGIN_API ParameterChangesWindow::getParameterCount()
{
    return source->getParameterCount();
}

Vst::IParamValueQueue* PLUGIN_API ParameterChangesWindow::getParameterData(int32 index)
{
    auto* queue = index < 0 ? nullptr : source->getParameterData(index);
    if (queue == nullptr)
        return nullptr;
    if (index >= maxQueues)
        return window.start == 0 ? queue : nullptr;
    auto& shown = queues[(size_t) index];
    shown.show(queue, window);
    return &shown;
}

Vst::IParamValueQueue* PLUGIN_API ParameterChangesWindow::addParameterData(const Vst::ParamID&, int32& index)
{
    index = -1;
    return nullptr;
}

void ParameterChangesWindow::QueueWindow::show(Vst::IParamValueQueue* queue, const SampleWindow& shownWindow)
{
    source = queue;
    window = shownWindow;
    points.reset(source->getPointCount(), [this](int32 i) { return isInside(i); });
}

Vst::ParamID PLUGIN_API ParameterChangesWindow::QueueWindow::getParameterId()
{
    return source->getParameterId();
}

int32 PLUGIN_API ParameterChangesWindow::QueueWindow::getPointCount()
{
    return points.size();
}

tresult PLUGIN_API ParameterChangesWindow::QueueWindow::getPoint(int32 index, int32& sampleOffset,
                                                                 Vst::ParamValue& value)
{
    const auto at = points.sourceIndex(index, [this](int32 i) { return isInside(i); });
    if (at < 0 || source->getPoint(at, sampleOffset, value) != kResultOk)
        return kResultFalse;
    sampleOffset = window.relative(sampleOffset);
    return kResultOk;
}

tresult PLUGIN_API ParameterChangesWindow::QueueWindow::addPoint(int32, Vst::ParamValue, int32& index)
{
    index = -1;
    return kResultFalse;
}

bool ParameterChangesWindow::QueueWindow::isInside(int32 sourceIndex)
{
    int32 offset = 0;
    Vst::ParamValue value = 0.0;
    return source->getPoint(sourceIndex, offset, value) == kResultOk && window.contains(offset);
}
} // namespace Vst3Wrapper
