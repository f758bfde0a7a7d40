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
