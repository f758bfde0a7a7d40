#include "ChipRoundTrip.h"
#include "Resampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
constexpr double chipRate = ChipRoundTrip::chipRate;
const double hostRates[] = {8000, 11025, 16000, 22050, 32000, 44100, 48000, 88200, 96000, 176400, 192000};

std::vector<float> noise(size_t length, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> level(-0.5f, 0.5f);
    std::vector<float> signal(length);
    for (auto& x : signal)
        x = level(rng);
    return signal;
}

// Runs signal through a round trip in blocks whose sizes come from nextBlock.
template <typename BlockSizes>
std::vector<float> roundTrip(ChipRoundTrip& trip, std::vector<float> signal, BlockSizes nextBlock)
{
    for (size_t done = 0; done < signal.size();)
    {
        const auto count = static_cast<unsigned int>(std::min<size_t>(nextBlock(), signal.size() - done));
        trip.process(signal.data() + done, count);
        done += count;
    }
    return signal;
}
} // namespace

TEST(Resampler, SizesItsQueueFromTheRateRatio)
{
    const Resampler same(48000, 48000, 256);
    EXPECT_EQ(same.factor, 1.0);
    EXPECT_EQ(same.capacity, 256);

    const Resampler up(44100, chipRate, 512);
    const Resampler down(chipRate, 44100, 512);
    EXPECT_DOUBLE_EQ(up.factor, chipRate / 44100);
    EXPECT_EQ(up.capacity, 619);
    EXPECT_EQ(down.capacity, 619);
}

// The stream starts with exactly `lead` zeros, and the converted signal follows at once, in
// time with the input: output sample lead + j is the input at time j / outRate.
TEST(Resampler, StartsWithItsLeadOfSilenceThenTheSignalInTime)
{
    constexpr double tone = 1000.0;
    constexpr double twoPi = 6.283185307179586;
    for (const double rate : {8000.0, 44100.0, 192000.0})
        for (const bool toChip : {true, false})
        {
            SCOPED_TRACE(::testing::Message() << rate << (toChip ? " Hz to chip" : " Hz from chip"));
            Resampler converter(toChip ? rate : chipRate, toChip ? chipRate : rate, 512);
            std::vector<float> in(static_cast<size_t>(1000 * converter.inRate / converter.outRate));
            for (size_t i = 0; i < in.size(); ++i)
                in[i] = static_cast<float>(std::sin(twoPi * tone * static_cast<double>(i) / converter.inRate));
            converter.Feed(in.data(), static_cast<unsigned int>(in.size()));

            std::vector<float> out(converter.queue().size());
            converter.Pull(out.data(), out.size());
            ASSERT_GT(out.size(), static_cast<size_t>(converter.lead) + 400);
            EXPECT_EQ(converter.queue().zerosInserted, 0u);
            for (int i = 0; i < converter.lead; ++i)
                ASSERT_EQ(out[static_cast<size_t>(i)], 0.0f) << i;
            // Past the onset of the tone, which the converter's filter smears.
            double worst = 0.0;
            for (size_t j = 200; j + static_cast<size_t>(converter.lead) < out.size(); ++j)
            {
                const double expected = std::sin(twoPi * tone * static_cast<double>(j) / converter.outRate);
                worst = std::max(worst, std::abs(out[j + static_cast<size_t>(converter.lead)] - expected));
            }
            EXPECT_LT(worst, 2e-3);
        }
}

TEST(Resampler, WithoutAConverterQueuesNothing)
{
    Resampler broken(0.0, chipRate, 64);
    std::vector<float> in(64, 1.0f), out(8, -1.0f);
    broken.Feed(in.data(), 64);
    broken.Pull(out.data(), 8);
    EXPECT_EQ(out, std::vector<float>(8, 0.0f));
}

// Over every host rate and a spread of block sizes, fixed and varying (up to twice the
// prepared size), no sample is dropped and no zero inserted anywhere in the round trip, and
// the result is the same stream whatever the blocks: it matches a run in 512-sample blocks.
TEST(Resampler, RoundTripNeverDropsOrInsertsSamples)
{
    const int blockSizes[] = {1, 2, 3, 7, 64, 128, 256, 480, 512, 1000, 4096, 8192};
    std::mt19937 rng(7);
    for (const double rate : hostRates)
    {
        const auto length = static_cast<size_t>(rate * 0.75) + 20000;
        const auto input = noise(length, static_cast<unsigned>(rate));
        ChipRoundTrip referenceTrip(rate, 512, 512);
        const auto reference = roundTrip(referenceTrip, input, [] { return 512; });

        for (const int blockSize : blockSizes)
            for (const bool varying : {false, true})
            {
                SCOPED_TRACE(::testing::Message() << rate << " Hz, blocks of " << (varying ? "up to 2 x " : "")
                                                  << blockSize);
                ChipRoundTrip trip(rate, blockSize, 2 * blockSize);
                std::uniform_int_distribution<int> size(1, 2 * blockSize);
                const auto output = roundTrip(trip, input, [&] { return varying ? size(rng) : blockSize; });

                EXPECT_EQ(trip.patched(), 0u);
                ASSERT_GE(trip.surplus, 0.0);
                ASSERT_LT(trip.surplus, 2.0);
                float worst = 0.0f;
                for (size_t i = 0; i < length; ++i)
                    worst = std::max(worst, std::abs(output[i] - reference[i]));
                EXPECT_LT(worst, 1e-3f);
            }
    }
}

// An impulse comes back centred on the reported delay. The round trip's response is
// symmetric and band-limited to below half the host rate, so the centroid of its energy
// locates the centre to a small fraction of a sample.
TEST(Resampler, RoundTripDelayIsWhereAnImpulseComesBack)
{
    for (const double rate : {8000.0, 11025.0, 16000.0, 22050.0, 32000.0, 44100.0, 48000.0, 53267.0, 88200.0,
                              96000.0, 176400.0, 192000.0})
    {
        SCOPED_TRACE(rate);
        constexpr size_t at = 200;
        std::vector<float> impulse(1200, 0.0f);
        impulse[at] = 1.0f;
        ChipRoundTrip trip(rate, 64, 64);
        const auto response = roundTrip(trip, impulse, [] { return 64; });

        double energy = 0.0, moment = 0.0;
        for (size_t i = 0; i < response.size(); ++i)
        {
            const double e = static_cast<double>(response[i]) * response[i];
            energy += e;
            moment += e * static_cast<double>(i);
        }
        const double measured = moment / energy - at;
        const double delay = Resampler::roundTripDelay(rate, chipRate);
        EXPECT_NEAR(measured, delay, 0.02);
        EXPECT_EQ(Resampler::latencySamples(rate, chipRate), std::lround(delay));
        EXPECT_NEAR(delay, trip.toHost.lead + trip.toChip.lead * rate / chipRate, 1e-9);
    }
}
