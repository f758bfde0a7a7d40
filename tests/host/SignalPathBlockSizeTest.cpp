// Hosts send blocks of any size from 1 to 8,192 samples, fixed or changing from call to
// call, at any rate from 8 to 192 kHz, and some send more than they announced. The stream
// through the rate converters must stay continuous across all of them: no sample lost, no
// zero inserted.
#include "SignalPathAnalysis.h"
#include "SignalPathSupport.h"
#include "SignalRunner.h"

using namespace signalpath;

namespace
{
struct BlockCase
{
    double rate;
    int preparedBlock;
    std::vector<int> blocks;
};

std::string describe(const BlockCase& c)
{
    std::string text = describeRate(c.rate) + ", prepared for " + std::to_string(c.preparedBlock) + ", blocks";
    for (size_t i = 0; i < std::min<size_t>(c.blocks.size(), 8); ++i)
        text += " " + std::to_string(c.blocks[i]);
    return text + (c.blocks.size() > 8 ? " ..." : "");
}

std::vector<int> randomBlocks(int count, int largest, juce::int64 seed)
{
    juce::Random random(seed);
    std::vector<int> blocks;
    for (int i = 0; i < count; ++i)
        blocks.push_back(1 + random.nextInt(largest));
    return blocks;
}

int largestBlock(const BlockCase& c)
{
    return *std::max_element(c.blocks.begin(), c.blocks.end());
}

// Long enough for a few of the largest blocks, and never shorter than a second.
int lengthFor(const BlockCase& c)
{
    return std::max((int) c.rate, 3 * largestBlock(c) + 2048);
}

// Every rate with sizes that change on each call, from 1 to 8,192; then fixed sizes at
// which a converter queue without headroom drops or inserts samples, blocks whose chip-rate
// length is twice the chip buffers, and single samples.
std::vector<BlockCase> announcedBlockCases()
{
    std::vector<BlockCase> cases;
    for (double rate : hostRates())
        cases.push_back({ rate, 8192, { 1, 511, 64, 8192, 3, 4096, 480, 2049, 512, 100 } });
    const std::vector<BlockCase> fixed { { 8000.0, 8192, { 8192 } },
                                         { 11025.0, 1, { 1 } },
                                         { 22050.0, 1025, { 1023, 1025 } },
                                         { 44100.0, 480, { 480 } },
                                         { 44100.0, 1, { 1 } },
                                         { 48000.0, 64, { 64 } },
                                         { 48000.0, 128, { 128 } },
                                         { 48000.0, 256, { 256 } },
                                         { 96000.0, 8192, randomBlocks(64, 8192, 3) },
                                         { 192000.0, 8192, { 8192 } },
                                         { 192000.0, 1, { 1 } } };
    cases.insert(cases.end(), fixed.begin(), fixed.end());
    return cases;
}

void expectDryPathContinuous(const DryProbe& probe)
{
    ASSERT_EQ(probe.channels.size(), 2u);
    for (const auto& channel : probe.channels)
    {
        EXPECT_TRUE(channel.finite);
        EXPECT_LE(std::abs(channel.delay - probe.latency), 0.51)
            << "delay " << channel.delay << ", reported " << probe.latency;
        EXPECT_LE(channel.difference.largest, dryPathAccuracy) << "at sample " << channel.difference.at;
    }
}

// Hosts that break their announcement: sizes beyond the announced maximum, fixed and mixed.
std::vector<BlockCase> unannouncedBlockCases()
{
    return { { 44100.0, 512, { 1024 } },
             { 8000.0, 64, { 8192 } },
             { 192000.0, 128, { 8192, 127, 129 } },
             { 48000.0, 512, { 1, 511, 64, 8192, 3, 4096, 513 } } };
}

enum Outcome
{
    continuous = 0,
    notFinite = 3,
    offTheLatency = 4,
    notTheDelayedInput = 5,
    noInstance = 6
};

// Runs the dry probe in a child process and ends it with the outcome's code, so that a
// crash fails the test instead of ending the test binary.
[[noreturn]] void probeAndExit(const BlockCase& c)
{
    auto instance = makeKorvaneWith(c.rate, c.preparedBlock, dryOnly());
    if (instance == nullptr)
        std::_Exit(noInstance);
    const auto probe = probeDryPath(*instance, c.rate, c.blocks, lengthFor(c));
    for (const auto& channel : probe.channels)
    {
        std::fprintf(stderr, "delay %.3f (reported %d), largest difference %g at %d\n", channel.delay, probe.latency,
                     (double) channel.difference.largest, channel.difference.at);
        if (!channel.finite)
            std::_Exit(notFinite);
        if (std::abs(channel.delay - probe.latency) > 0.51)
            std::_Exit(offTheLatency);
        if (!(channel.difference.largest <= dryPathAccuracy))
            std::_Exit(notTheDelayedInput);
    }
    std::fflush(stderr);
    std::_Exit(continuous);
}
} // namespace

TEST(SignalPathBlockSizes, TheDrySignalStaysTheDelayedInputAtEveryRateAndBlockSize)
{
    for (const auto& c : announcedBlockCases())
    {
        SCOPED_TRACE(describe(c));
        auto instance = makeKorvaneWith(c.rate, c.preparedBlock, dryOnly());
        ASSERT_NE(instance, nullptr);
        expectDryPathContinuous(probeDryPath(*instance, c.rate, c.blocks, lengthFor(c)));
    }
}

// At the defaults (no hold, "Legacy", all wet) a 440 Hz tone well inside the low-pass comes
// out at its level under the converter's noise, whatever the blocks: 127/128 of it from the
// truncating converter, 0.6 % less from the filter; measured 50 dB above the noise, where a
// sample lost or a zero inserted late in the run at 44.1 kHz leaves about 30 dB.
TEST(SignalPathBlockSizes, AtTheDefaultsAToneComesOutFiniteAndAtItsLevelAtEveryRateAndBlockSize)
{
    const Tone tone { 440.0, 0.5, 0.0 };
    for (const auto& c : announcedBlockCases())
    {
        SCOPED_TRACE(describe(c));
        auto instance = makeKorvane(c.rate, c.preparedBlock);
        ASSERT_NE(instance, nullptr);
        const int length = lengthFor(c);
        const auto output = testhost::runSignal(*instance, makeTones(2, length, c.rate, { tone }), c.blocks);
        ASSERT_EQ(output.getNumChannels(), 2);
        for (int ch = 0; ch < 2; ++ch)
        {
            SCOPED_TRACE("channel " + std::to_string(ch));
            for (int i = 0; i < length; ++i)
                ASSERT_TRUE(std::isfinite(output.getSample(ch, i))) << "sample " << i;
            const auto fit = fitTones(output, ch, length / 4, length, { tone.frequency }, c.rate);
            EXPECT_NEAR(fit.tones[0].amplitude, tone.amplitude * 127.0 / 128.0 * 0.994, 0.005);
            EXPECT_GT(signalToNoiseDb(fit), 40.0);
        }
    }
}

// Through VST3 the host's buffers pass the wrapper in the module first, which copies them
// into scratch sized for the announced maximum; the processor itself splits long blocks.
TEST(SignalPathBlockSizes, BlocksLongerThanAnnouncedKeepTheDrySignalTheDelayedInput)
{
    for (const auto& c : unannouncedBlockCases())
    {
        SCOPED_TRACE(describe(c));
        EXPECT_EXIT(probeAndExit(c), ::testing::ExitedWithCode(continuous), "");
    }
}

