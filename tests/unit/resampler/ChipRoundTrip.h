#pragma once

#include "Resampler.h"

#include <cmath>
#include <vector>

// The effect's block loop reduced to its converters, for one channel: feed the host block,
// pull the block's chip-sample count (ceil or floor of the exact count, so that the running
// total never falls behind the exact one), feed those back and pull the host block.
class ChipRoundTrip
{
public:
    static constexpr double chipRate = 53267.0;

    ChipRoundTrip(double hostRate, int blockSize, int largestBlock)
        : toChip(hostRate, chipRate, blockSize),
          toHost(chipRate, hostRate, blockSize),
          chip(static_cast<size_t>(std::ceil(largestBlock * chipRate / hostRate)) + 2)
    {
    }

    // Converts count samples of block in place.
    void process(float* block, unsigned int count)
    {
        const double exact = count / toHost.factor;
        const unsigned long n = static_cast<unsigned long>(surplus < 1.0 ? std::ceil(exact) : std::floor(exact));
        toChip.Feed(block, count);
        toChip.Pull(chip.data(), n);
        surplus = (static_cast<double>(n) - exact) + surplus;
        toHost.Feed(chip.data(), static_cast<unsigned int>(n));
        toHost.Pull(block, count);
        chipSamples += n;
    }

    // Samples lost to a full queue or replaced by zeros for lack of samples, in either direction.
    unsigned long long patched() const
    {
        return toChip.queue().droppedSamples + toChip.queue().zerosInserted + toHost.queue().droppedSamples
               + toHost.queue().zerosInserted;
    }

    Resampler toChip;
    Resampler toHost;
    double surplus = 0.0;
    unsigned long long chipSamples = 0;

private:
    std::vector<float> chip;
};
