// Converters sharing one filter table convert exactly as converters with a table of their
// own, and closing one leaves the table to the others.
#include <SharedFilterResample.h>
#include <libresample.h>

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace
{
// Everything a converter puts out for `input`, fed in chunks of varying size.
std::vector<float> convertAll(void* converter, double factor, const std::vector<float>& input)
{
    std::vector<float> output;
    // Chunks are at most 700 samples and the largest factor is about 3.6, roughly 2500 samples out
    // per call, well inside 16384.
    std::vector<float> scratch(16384);
    // Seeded afresh on each call, so every converter sees the same chunk split and bit-for-bit
    // comparison is possible.
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> chunk(1, 700);
    for (size_t done = 0; done < input.size();)
    {
        const int offered = (int) std::min<size_t>((size_t) chunk(rng), input.size() - done);
        int used = 0;
        // lastFlag is 0, so the filter's tail is never flushed and only what comes out without
        // flushing is compared.
        const int produced = resample_process(converter, factor, const_cast<float*>(input.data() + done), offered, 0,
                                              &used, scratch.data(), (int) scratch.size());
        // Stops on an error, or when a call neither consumes nor produces anything, which would
        // otherwise loop forever.
        if (produced < 0 || (used == 0 && produced == 0))
            break;
        output.insert(output.end(), scratch.begin(), scratch.begin() + produced);
        done += (size_t) used;
    }
    return output;
}
} // namespace

TEST(SharedFilterResample, ConvertsBitForBitAsAConverterWithItsOwnTable)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> level(-1.0f, 1.0f);
    std::vector<float> input(48000);
    for (auto& x : input)
        x = level(rng);

    const double chipRate = 53267.0;
    const double factors[] = { chipRate / 44100.0, 44100.0 / chipRate, chipRate / 48000.0, 48000.0 / chipRate,
                               chipRate / 8000.0,  192000.0 / chipRate, 1.0 };
    // libresample's highQuality flag: 1 and 0 select different filter tables, so both sizes of
    // shared table are tested.
    for (const int quality : { 1, 0 })
        for (const double factor : factors)
        {
            SCOPED_TRACE("quality " + std::to_string(quality) + ", factor " + std::to_string(factor));
            void* own = resample_open(quality, factor, factor);
            void* shared = resample_open_shared(quality, factor, factor);
            void* another = resample_open_shared(quality, factor, factor);
            ASSERT_NE(own, nullptr);
            ASSERT_NE(shared, nullptr);
            ASSERT_NE(another, nullptr);
            // Equal widths show that the shared table has the same size as a private one.
            EXPECT_EQ(resample_get_filter_width(shared), resample_get_filter_width(own));

            // Closing a sharer first: the table stays for the others.
            resample_close_shared(another);
            const auto expected = convertAll(own, factor, input);
            // Guards against both runs producing almost nothing and matching trivially: at least
            // half the expected length must come out.
            ASSERT_GT(expected.size(), input.size() * factor / 2);
            // Exact float equality of the whole stream, not a tolerance.
            EXPECT_TRUE(convertAll(shared, factor, input) == expected);
            resample_close_shared(shared);
            resample_close(own);
        }
}

TEST(SharedFilterResample, RefusesWhatResampleOpenRefuses)
{
    // A zero factor, a negative one and a minimum factor above the maximum are each rejected with
    // null.
    EXPECT_EQ(resample_open_shared(1, 0.0, 1.0), nullptr);
    EXPECT_EQ(resample_open_shared(1, -1.0, 1.0), nullptr);
    EXPECT_EQ(resample_open_shared(1, 2.0, 1.0), nullptr);
}
