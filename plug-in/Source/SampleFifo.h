#pragma once

#include <cstdint>
#include <memory>

// Bounded first-in-first-out queue of samples, kept as a ring so that neither pushing nor
// pulling moves queued samples. A pull that asks for more than is queued gets zeros in front
// of everything queued; a push into a full queue loses the newest samples. Both events are
// counted so that callers and tests can tell a clean stream from a patched one.
struct SampleFifo
{
    explicit SampleFifo(uint32_t slots);

    // Queues samples in order; whatever does not fit is dropped.
    void push(const float* samples, uint32_t count);
    void push(float sample) { push(&sample, 1); }

    // Writes exactly count samples: the oldest queued ones, or, when fewer are queued,
    // zeros first and then every queued sample, leaving the queue empty.
    void pull(float* output, unsigned long count);

    uint32_t size() const { return queued; }

    const uint32_t capacity;
    uint64_t droppedSamples = 0;  // pushed into a full queue and lost
    uint64_t zerosInserted = 0;   // written by pulls in place of missing samples

private:
    std::unique_ptr<float[]> data;
    uint32_t oldest = 0;  // slot of the oldest queued sample
    uint32_t queued = 0;
};
