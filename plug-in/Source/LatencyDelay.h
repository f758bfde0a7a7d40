#pragma once

#include <cstddef>
#include <vector>

// Delays two channels by a whole number of samples: what a bypassed processor sends out,
// so that it stays aligned with the latency the host compensates.
class LatencyDelay
{
public:
    void prepare(int delaySamples);

    // Writes the input delayed into `outLeft`/`outRight`; the input may be read from one pointer.
    void process(const float* left, const float* right, float* outLeft, float* outRight, int numSamples) noexcept;

private:
    std::vector<float> ringLeft, ringRight;
    std::size_t position = 0;
};
