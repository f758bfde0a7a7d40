/*
 * Rebuilds the chip-rate stage outside the processor, sample by sample, and compares each block's
 * mixed output exactly with the engine's buffers. The test keeps its own hold counter and held
 * values across blocks, as the engine does. A separate reference filter receives the same cutoff
 * changes. The reference must therefore be advanced block by block in the same order as the
 * processor.
 */
#include "ProcessorFixture.h"
#include <cstdint>

namespace
{
using SmoothedLowPass = KORVANE::WetFilter;

constexpr double chipRate = 53267.0;

// The converter written out step by step, independently of the processor's own table.
float converted(float held)
{
    // The int32 cast followed by the mask keeps the low byte, so codes wrap modulo 256; held 1.0
    // gives 127 + 128 = 255, and 0 gives 128.
    const auto code = (std::uint8_t) ((std::int32_t) (held * 127.0f + 128.0f) & 0xff);
    if (code == 0)
        return -1.0f;
    // Code 255 gives (65280 - 32768) / 32767, about 0.9922; times 2250 that is 2232.49, truncated
    // to 2232, so the level is 2232/2250.
    const float q = (float) (256 * (int) code - 32768) / 32767.0f;
    return (float) (std::trunc((double) q * 2250.0) / 2250.0);
}

// The chip-rate part of each block, recomputed from the block's dry chip-rate input: hold,
// converter, gliding low-pass and dry/wet mix must match the processor bit for bit, with the
// hold phase running on across blocks and settings changing between them.
TEST_F(ProcessorFixture, ChipRateBlockLoopMatchesAStepByStepReference)
{
    constexpr int block = 512;
    prepare(44100.0, block);

    SmoothedLowPass reference(2 * block);
    Dsp::Params params;
    params[0] = chipRate;
    params[1] = 1.0;
    // Slot 2 is the cutoff, switched below between 3900 and 20000 as output_filtering changes.
    params[2] = 3900.0;
    reference.setParams(params);

    std::uint32_t counter = 0;
    float heldLeft = 0.0f, heldRight = 0.0f;
    std::vector<float> wetLeft(KORVANE::bufferLength), wetRight(KORVANE::bufferLength);

    const auto left = sine(997.0, 44100.0, block * 24, 1.2f); // beyond full scale: codes wrap
    const auto right = sine(3001.0, 44100.0, block * 24, 0.6f);
    for (int b = 0; b < 24; ++b)
    {
        const bool mono = b % 3 == 1;
        const bool crystalClear = b >= 8 && b < 16;
        // On the 31-step scale, (p - 0.5) / 31 sits half a step below p, away from either step
        // edge, so the prescaler reads back as exactly 3 or 7.
        const int expectedPrescaler = b < 12 ? 3 : 7;
        set("mono", mono ? 1.0f : 0.0f);
        set("output_filtering", crystalClear ? 1.0f : 0.0f);
        set("dac_prescaler", ((float) expectedPrescaler - 0.5f) / 31.0f);
        set("dry_wet", b % 2 == 0 ? 0.7f : 1.0f);

        // The surplus before and after the block gives the exact number of chip samples this block
        // produced.
        const double surplusBefore = processor->engine.chipSampleSurplus;
        const std::vector<float> inLeft(left.begin() + b * block, left.begin() + (b + 1) * block);
        const std::vector<float> inRight(right.begin() + b * block, right.begin() + (b + 1) * block);
        run(inLeft, inRight, block);
        ASSERT_EQ(processor->prescaler, expectedPrescaler);
        const double exact = block * chipRate / 44100.0;
        // At 44100 Hz with 512-sample blocks, exact is about 618.43, so n comes out as 618 or 619.
        const int n = (int) std::lround(exact + processor->engine.chipSampleSurplus - surplusBefore);

        const auto& e = processor->engine;
        for (int k = 0; k < n; ++k)
        {
            // A new input is latched only when the counter is back at 0, so each held value lasts
            // prescaler chip samples, and the counter carries over into the next block.
            if (counter == 0)
            {
                if (mono)
                    heldLeft = heldRight = (float) (0.5 * (double) e.dryLeft[(size_t) k] + 0.5 * (double) e.dryRight[(size_t) k]);
                else
                {
                    heldLeft = e.dryLeft[(size_t) k];
                    heldRight = e.dryRight[(size_t) k];
                }
            }
            wetLeft[(size_t) k] = converted(heldLeft);
            wetRight[(size_t) k] = converted(heldRight);
            if (++counter >= (std::uint32_t) expectedPrescaler)
                counter = 0;
        }

        // The reference gets its cutoff before processing, mirroring the setting applied to the
        // engine for this block.
        params[2] = crystalClear ? 20000.0 : 3900.0;
        reference.setParams(params);
        float* channels[] = { wetLeft.data(), wetRight.data() };
        reference.process(n, channels);

        const float dryWet = processor->dryWet;
        for (int k = 0; k < n; ++k)
        {
            // The dry signal is the engine's chip-rate copy, so the mix is formed at chip rate.
            const float mixedLeft = dryWet * wetLeft[(size_t) k] + (1.0f - dryWet) * e.dryLeft[(size_t) k];
            const float mixedRight = dryWet * wetRight[(size_t) k] + (1.0f - dryWet) * e.dryRight[(size_t) k];
            ASSERT_EQ(e.wetLeft[(size_t) k], mixedLeft) << "block " << b << " sample " << k;
            ASSERT_EQ(e.wetRight[(size_t) k], mixedRight) << "block " << b << " sample " << k;
        }
    }
}
} // namespace
