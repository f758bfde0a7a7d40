/*
 * Keeps samples in a ring of capacity slots tracked by oldest and queued, and splits each copy at
 * the ring's end into at most two memcpy calls. A push keeps only what fits, and a pull pads any
 * shortfall with leading zeros.
 */
#include "SampleFifo.h"

#include <algorithm>
#include <cstring>

SampleFifo::SampleFifo(uint32_t slots) : capacity(slots), data(new float[slots > 0 ? slots : 1]())
{
}

void SampleFifo::push(const float* samples, uint32_t count)
{
    // Free room is capacity - queued: with capacity 8 and 6 queued, a push of 5 keeps 2 and drops
    // 3.
    const uint32_t accepted = std::min(count, capacity - queued);
    droppedSamples += count - accepted;
    // memcpy from a null pointer is undefined even for no bytes, and empty blocks may have none.
    if (accepted == 0)
        return;

    uint32_t end = oldest + queued;
    if (end >= capacity)
        end -= capacity;
    const uint32_t firstPart = std::min(accepted, capacity - end);
    std::memcpy(data.get() + end, samples, firstPart * sizeof(float));
    std::memcpy(data.get(), samples + firstPart, (accepted - firstPart) * sizeof(float));
    queued += accepted;
}

void SampleFifo::pull(float* output, unsigned long count)
{
    unsigned long taken = count;
    if (count > queued)
    {
        // The zeros go first, so the queued samples stay at the tail, in order.
        const unsigned long missing = count - queued;
        std::fill(output, output + missing, 0.0f);
        zerosInserted += missing;
        output += missing;
        taken = queued;
    }

    const uint32_t n = static_cast<uint32_t>(taken);
    if (n == 0)
        return;
    const uint32_t firstPart = std::min(n, capacity - oldest);
    std::memcpy(output, data.get() + oldest, firstPart * sizeof(float));
    std::memcpy(output + firstPart, data.get(), (n - firstPart) * sizeof(float));
    oldest += n;
    if (oldest >= capacity)
        oldest -= capacity;
    queued -= n;
}
