#pragma once

#include "EventListWindow.h"
#include "ParameterChangesWindow.h"
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>

namespace Vst3Wrapper
{
// One window of a host's process call, made into a call of its own: the buses' channel
// pointers moved to the window's first sample, input parameter changes and events cut to the
// window, the transport advanced to it, and the output parameter changes given to the last
// window, when everything the call changed is known. Everything lives in fixed arrays:
// nothing is allocated while the audio thread cuts a call.
class ProcessChunk
{
public:
    static constexpr Steinberg::int32 maxBuses = 16;
    // Per direction, all buses together.
    static constexpr Steinberg::int32 maxChannels = 64;

    // Whether the call's buses are well formed and fit the fixed arrays.
    static bool fits(const Steinberg::Vst::ProcessData& call) noexcept;

    // Starts cutting `call`, which must fit; `doublePrecision` says which of each bus's channel
    // arrays the component reads.
    void begin(Steinberg::Vst::ProcessData& call, bool doublePrecision) noexcept;

    // The window [start, start + length) of the call begun, valid until the next cut.
    Steinberg::Vst::ProcessData& cut(Steinberg::int32 start, Steinberg::int32 length) noexcept;

private:
    void advanceTransport(Steinberg::int32 start) noexcept;

    Steinberg::Vst::ProcessData* call = nullptr;
    bool usesDoubles = false;
    Steinberg::Vst::ProcessData part;

    Steinberg::Vst::AudioBusBuffers inputs[maxBuses];
    Steinberg::Vst::AudioBusBuffers outputs[maxBuses];
    Steinberg::Vst::Sample32* inputs32[maxChannels];
    Steinberg::Vst::Sample32* outputs32[maxChannels];
    Steinberg::Vst::Sample64* inputs64[maxChannels];
    Steinberg::Vst::Sample64* outputs64[maxChannels];

    ParameterChangesWindow changes;
    EventListWindow inputEvents;
    EventListWindow outputEvents;
    Steinberg::Vst::ProcessContext context;
};
} // namespace Vst3Wrapper
