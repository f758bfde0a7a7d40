/*
 * Lends the host's parameter changes with each queue filtered by the subclass's keeps and
 * shownOffset. Each index below maxQueues has a fixed FilteredQueue slot that is re-pointed at the
 * host's queue whenever it is asked for. A queue past maxQueues is either handed out as the host's
 * own object or hidden, as lendsWhole decides. keepsAll checks such a queue through the single
 * shared beyond slot.
 */
#include "FilteredParameterChanges.h"

namespace Vst3Wrapper
{
using namespace Steinberg;

void FilteredParameterChanges::lend(Vst::IParameterChanges* changes) noexcept
{
    source = changes;
}

int32 PLUGIN_API FilteredParameterChanges::getParameterCount()
{
    return source->getParameterCount();
}

Vst::IParamValueQueue* PLUGIN_API FilteredParameterChanges::getParameterData(int32 index)
{
    // A negative index is never passed to the host.
    auto* queue = index < 0 ? nullptr : source->getParameterData(index);
    if (queue == nullptr)
        return nullptr;
    // A queue at this index has no slot, so it is lent unfiltered or not at all.
    if (index >= maxQueues)
        return lendsWhole(*queue) ? queue : nullptr;
    // Asking again for the same index re-shows the same slot, so a pointer handed out earlier now
    // shows the latest call's queue.
    auto& shown = queues[(size_t) index];
    shown.show(queue, *this);
    return &shown;
}

Vst::IParamValueQueue* PLUGIN_API FilteredParameterChanges::addParameterData(const Vst::ParamID&, int32& index)
{
    index = -1;
    return nullptr;
}

int32 FilteredParameterChanges::shownOffset(int32 sampleOffset) const noexcept
{
    return sampleOffset;
}

bool FilteredParameterChanges::keepsAll(Vst::IParamValueQueue& queue) noexcept
{
    // beyond is shared, so the answer holds only until the next check.
    beyond.show(&queue, *this);
    return beyond.isWhole();
}

void FilteredParameterChanges::FilteredQueue::show(Vst::IParamValueQueue* queue, const FilteredParameterChanges& filter)
{
    source = queue;
    owner = &filter;
    // isKept is asked once for each of the host's points to build the kept count.
    points.reset(source->getPointCount(), [this](int32 i) { return isKept(i); });
}

bool FilteredParameterChanges::FilteredQueue::isWhole() const noexcept
{
    // A queue of 5 points with one point dropped shows 4, so it is not whole.
    return points.size() == source->getPointCount();
}

Vst::ParamID PLUGIN_API FilteredParameterChanges::FilteredQueue::getParameterId()
{
    return source->getParameterId();
}

int32 PLUGIN_API FilteredParameterChanges::FilteredQueue::getPointCount()
{
    return points.size();
}

tresult PLUGIN_API FilteredParameterChanges::FilteredQueue::getPoint(int32 index, int32& sampleOffset,
                                                                     Vst::ParamValue& value)
{
    // index counts only kept points; sourceIndex maps it back to the host's index.
    const auto at = points.sourceIndex(index, [this](int32 i) { return isKept(i); });
    if (at < 0 || source->getPoint(at, sampleOffset, value) != kResultOk)
        return kResultFalse;
    sampleOffset = owner->shownOffset(sampleOffset);
    return kResultOk;
}

tresult PLUGIN_API FilteredParameterChanges::FilteredQueue::addPoint(int32, Vst::ParamValue, int32& index)
{
    index = -1;
    return kResultFalse;
}

bool FilteredParameterChanges::FilteredQueue::isKept(int32 sourceIndex)
{
    int32 offset = 0;
    Vst::ParamValue value = 0.0;
    // A point the host fails to return counts as not kept.
    return source->getPoint(sourceIndex, offset, value) == kResultOk && owner->keeps(offset, value);
}
} // namespace Vst3Wrapper
