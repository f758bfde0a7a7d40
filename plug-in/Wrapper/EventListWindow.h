#pragma once

#include "LentInterface.h"
#include "SampleWindow.h"
#include "WindowedIndex.h"
#include <pluginterfaces/vst/ivstevents.h>

namespace Vst3Wrapper
{
// A host's event list as one window of its process call sees it: reading shows the events
// inside the window at offsets counted from its start, so MIDI never lands past the end of
// the block it is delivered with; events added go to the host's list at offsets counted from
// the start of the whole call.
class EventListWindow final : public LentInterface<Steinberg::Vst::IEventList>
{
public:
    void show(Steinberg::Vst::IEventList* events, const SampleWindow& window);

    Steinberg::int32 PLUGIN_API getEventCount() override;
    Steinberg::tresult PLUGIN_API getEvent(Steinberg::int32 index, Steinberg::Vst::Event& event) override;
    Steinberg::tresult PLUGIN_API addEvent(Steinberg::Vst::Event& event) override;

private:
    bool isInside(Steinberg::int32 sourceIndex);

    Steinberg::Vst::IEventList* source = nullptr;
    SampleWindow window;
    WindowedIndex events;
};
} // namespace Vst3Wrapper
