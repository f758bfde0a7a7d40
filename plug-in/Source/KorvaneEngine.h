#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include "Dsp/Dsp.h"
#include "Resampler.h"

// Chip-rate state of the signal path.
struct KORVANE
{
    static constexpr int bufferLength = 24576;
    using ChipBuffer = std::array<float, bufferLength>;
    using WetFilter = Dsp::SmoothedFilterDesign<Dsp::Butterworth::Design::LowPass<6>, 2, Dsp::DirectFormII>;

    // Sets the wet filter to order 1 at the chip rate with this cutoff; every call restarts its glide.
    void setFilterCutoff(double cutoff)
    {
        auto params = filter->getParams();
        params[0] = chipRate;
        params[1] = 1.0;
        params[2] = cutoff;
        filter->setParams(params);
    }

    ChipBuffer wetLeft, wetRight;
    ChipBuffer dryLeft, dryRight;
    std::unique_ptr<Resampler> inputLeft, inputRight;
    std::unique_ptr<Resampler> outputLeft, outputRight;
    std::unique_ptr<Dsp::Filter> filter;
    float heldLeft = 0.0f, heldRight = 0.0f;
    std::uint32_t holdCounter = 0;
    double chipRate = 53267.0;
    double chipSampleSurplus = 0.0;
};
