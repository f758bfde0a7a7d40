/*
 * Runs one host process call as a series of shorter calls. `fits` checks the call's buses against
 * the fixed arrays, `begin` records the call and its sample size, and each `cut` rebuilds `part`
 * from the recorded call for one window. The window's buffers, parameter views, event views and
 * transport all live in members that every cut overwrites. So `begin` must come before any `cut`,
 * and the data a cut returns stays valid only until the next cut.
 */
#include "ProcessChunk.h"
#include <cmath>

namespace Vst3Wrapper
{
using namespace Steinberg;

namespace
{
bool busesFit(const Vst::AudioBusBuffers* buses, int32 count) noexcept
{
    // A null bus array passes only with a count of 0, so `moveChannels` never reads through a null
    // array.
    if (count < 0 || count > ProcessChunk::maxBuses || (buses == nullptr && count > 0))
        return false;
    int32 channels = 0;
    for (int32 b = 0; b < count; ++b)
    {
        // Compares against the channels still free rather than a running sum, so the sum cannot
        // overflow; buses of 40 and then 30 channels fail, since 30 > 64 - 40.
        if (buses[b].numChannels < 0 || buses[b].numChannels > ProcessChunk::maxChannels - channels)
            return false;
        channels += buses[b].numChannels;
    }
    return true;
}

// Returned by reference so `moveChannels` can both read the host's channel array and replace it
// with its own.
template <typename Sample>
Sample**& channelsOf(Vst::AudioBusBuffers& bus) noexcept;

template <>
Vst::Sample32**& channelsOf<Vst::Sample32>(Vst::AudioBusBuffers& bus) noexcept
{
    return bus.channelBuffers32;
}

template <>
Vst::Sample64**& channelsOf<Vst::Sample64>(Vst::AudioBusBuffers& bus) noexcept
{
    return bus.channelBuffers64;
}

// Points the buses `to` at the channels of `from`, `start` samples on; the moved channel
// pointers go to `pointers`, which holds room for all channels of all buses.
template <typename Sample>
void moveChannels(const Vst::AudioBusBuffers* from, Vst::AudioBusBuffers* to, int32 count, Sample** pointers,
                  int32 start) noexcept
{
    // Each bus is copied whole, so any field besides the channel array keeps the host's value; a
    // bus with a null array is left pointing nowhere.
    for (int32 b = 0; b < count; ++b)
    {
        to[b] = from[b];
        Sample** channels = channelsOf<Sample>(to[b]);
        if (channels == nullptr)
            continue;
        for (int32 c = 0; c < to[b].numChannels; ++c)
            pointers[c] = channels[c] == nullptr ? nullptr : channels[c] + start;
        channelsOf<Sample>(to[b]) = pointers;
        // `fits` has capped the channels of all buses at `maxChannels`, so this never runs past
        // the array.
        pointers += to[b].numChannels;
    }
}
} // namespace

bool ProcessChunk::fits(const Vst::ProcessData& host) noexcept
{
    return busesFit(host.inputs, host.numInputs) && busesFit(host.outputs, host.numOutputs);
}

void ProcessChunk::begin(Vst::ProcessData& host, bool doublePrecision) noexcept
{
    call = &host;
    usesDoubles = doublePrecision;
}

Vst::ProcessData& ProcessChunk::cut(int32 start, int32 length) noexcept
{
    // The window's `total` is the whole call's length, so offsets the host placed outside the call
    // are clamped against the full call.
    const SampleWindow window { start, length, call->numSamples };
    // Copied whole, so every field not overwritten below matches the host's call.
    part = *call;
    part.numSamples = length;

    if (call->inputs != nullptr)
        part.inputs = inputs;
    if (call->outputs != nullptr)
        part.outputs = outputs;
    // Only the channel arrays of the precision the component reads are shifted; the other arrays
    // still point at the host's start.
    if (usesDoubles)
    {
        moveChannels(call->inputs, inputs, call->numInputs, inputs64, start);
        moveChannels(call->outputs, outputs, call->numOutputs, outputs64, start);
    }
    else
    {
        moveChannels(call->inputs, inputs, call->numInputs, inputs32, start);
        moveChannels(call->outputs, outputs, call->numOutputs, outputs32, start);
    }

    if (call->inputParameterChanges != nullptr)
    {
        changes.show(call->inputParameterChanges, window);
        part.inputParameterChanges = &changes;
    }
    if (call->inputEvents != nullptr)
    {
        inputEvents.show(call->inputEvents, window);
        part.inputEvents = &inputEvents;
    }
    if (call->outputEvents != nullptr)
    {
        outputEvents.show(call->outputEvents, window);
        part.outputEvents = &outputEvents;
    }
    // The wrapper reports, at offset 0, every parameter changed since it last had the list.
    if (start + length < call->numSamples)
        part.outputParameterChanges = nullptr;
    // The context is rebuilt from the host's on every cut, so windows never add their advances up.
    if (call->processContext != nullptr)
    {
        advanceTransport(start);
        part.processContext = &context;
    }
    return part;
}

// The host's transport `samples` later. What cannot be worked out from the context itself
// is marked unknown rather than left stale.
void ProcessChunk::advanceTransport(int32 samples) noexcept
{
    using Context = Vst::ProcessContext;
    context = *call->processContext;
    // A window at offset 0 gets the host's context unchanged, including its clock.
    if (samples == 0)
        return;

    context.projectTimeSamples += samples;
    context.continousTimeSamples += samples;
    context.state &= ~Context::kClockValid;
    // Written as a negated comparison so that a NaN sample rate is also treated as unknown.
    if (!(context.sampleRate > 0.0))
    {
        context.state &= ~(Context::kSystemTimeValid | Context::kProjectTimeMusicValid | Context::kBarPositionValid);
        return;
    }

    // For 256 samples at 48000 Hz this is about 0.00533 s, which adds 5333333 ns to the system
    // time.
    const double seconds = samples / context.sampleRate;
    context.systemTime += (int64) std::llround(seconds * 1.0e9);

    // At 120 beats per minute, those 0.00533 s advance the musical time by 0.0107 quarter notes.
    if ((context.state & Context::kTempoValid) != 0)
        context.projectTimeMusic += seconds * context.tempo / 60.0;
    else
        context.state &= ~(Context::kProjectTimeMusicValid | Context::kBarPositionValid);

    const bool barKnown = (context.state & Context::kProjectTimeMusicValid) != 0
                          && (context.state & Context::kTimeSigValid) != 0 && context.timeSigNumerator > 0
                          && context.timeSigDenominator > 0;
    if (!barKnown)
        context.state &= ~Context::kBarPositionValid;
    else if ((context.state & Context::kBarPositionValid) != 0)
    {
        // Measured in quarter notes, so 6/8 gives 3 and 4/4 gives 4.
        const double barLength = 4.0 * context.timeSigNumerator / context.timeSigDenominator;
        // Moves the bar start forward by whole bars only. In 4/4, with a bar at 8 and a time of
        // 12.1, floor(4.1 / 4) = 1 and the bar becomes 12; at 11.5 it stays at 8.
        context.barPositionMusic += std::floor((context.projectTimeMusic - context.barPositionMusic) / barLength)
                                    * barLength;
    }
}
} // namespace Vst3Wrapper
