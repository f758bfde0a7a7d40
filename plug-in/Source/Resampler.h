#pragma once

#include "SampleFifo.h"

#include <memory>

// Converts one channel from a fixed input rate to a fixed output rate, block by block, and lets
// the caller take exactly as many converted samples as it needs per block.
//
// The queue starts with `lead` silent samples, enough that a caller whose running total of
// pulled samples never gets two or more ahead of the exact converted amount of what it has
// fed never finds it short, although the converter holds back its filter's look-ahead. So
// the stream starts with a fixed, known delay, and no zero is ever patched into it later.
class Resampler
{
    void* handle = nullptr;  // first: the members below are derived from it

public:
    // blockSize: the largest block fed (input side) or pulled (output side) per call;
    // the queue takes blocks of up to twice that without loss.
    Resampler(double inRate, double outRate, int blockSize);
    ~Resampler();

    Resampler(const Resampler&) = delete;
    Resampler& operator=(const Resampler&) = delete;

    // Converts all count samples, however many, and queues the result.
    void Feed(float* input, unsigned int count);

    // Writes exactly count samples, oldest first; zeros in front when too few are queued.
    void Pull(float* output, unsigned long count);

    // Delay, in host samples, of host -> chip -> host with the chip side pulling ceil or floor
    // of each block's exact chip-sample count, so that its total never falls behind the exact
    // one and stays less than two samples ahead. The converters add no delay of their own, so
    // this is the two leads. Exact (fractional); latencySamples rounds it for the host. Both
    // build converters: call them while preparing, not on the audio thread.
    static double roundTripDelay(double hostRate, double chipRate);
    static int latencySamples(double hostRate, double chipRate);

    const double inRate;
    const double outRate;
    const double factor;  // outRate / inRate
    const int capacity;   // largest output of one block: ceil(rate ratio * blockSize)
    const int lead;       // silent samples queued at construction

    const SampleFifo& queue() const { return fifo; }

private:
    static int leadFor(double factor, int filterWidth);

    const int chunkSize;  // input samples per conversion call, whose output fits the scratch
    const int scratchSize;
    std::unique_ptr<float[]> scratch;
    SampleFifo fifo;
};
