/*
 * Presents a host's event list limited to one sample window of a process call. show must come
 * first: it sets the source and window and counts the events inside the window through
 * WindowedIndex. Reads then map a shown index back to a source index.
 */
#include "EventListWindow.h"

namespace Vst3Wrapper
{
using namespace Steinberg;

void EventListWindow::show(Vst::IEventList* shownEvents, const SampleWindow& shownWindow)
{
    source = shownEvents;
    window = shownWindow;
    // isInside is asked once for each source index to build the count.
    events.reset(source->getEventCount(), [this](int32 i) { return isInside(i); });
}

int32 PLUGIN_API EventListWindow::getEventCount()
{
    return events.size();
}

tresult PLUGIN_API EventListWindow::getEvent(int32 index, Vst::Event& event)
{
    const auto at = events.sourceIndex(index, [this](int32 i) { return isInside(i); });
    if (at < 0 || source->getEvent(at, event) != kResultOk)
        return kResultFalse;
    // Offsets are shown from the window's start.
    event.sampleOffset = window.relative(event.sampleOffset);
    return kResultOk;
}

tresult PLUGIN_API EventListWindow::addEvent(Vst::Event& event)
{
    auto placed = event;
    // An event added at offset 16 in a window starting at 64 lands at 80 in the host's list.
    placed.sampleOffset += window.start;
    return source->addEvent(placed);
}

bool EventListWindow::isInside(int32 sourceIndex)
{
    Vst::Event event {};
    return source->getEvent(sourceIndex, event) == kResultOk && window.contains(event.sampleOffset);
}
} // namespace Vst3Wrapper
