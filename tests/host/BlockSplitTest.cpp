// A host that breaks its announcement sends more samples in one process call than it set up
// for. The module cuts such a call into blocks of the announced size, and a parameter change
// takes effect with the block that holds its sample offset. Driven through the VST3 SDK's own
// interfaces, since only they place a change at an offset inside a call.
#include "SdkHost.h"
#include <gtest/gtest.h>
#include <string>

using namespace Steinberg;
using sdkhost::OneChange;
using sdkhost::SdkHost;

namespace
{
constexpr int32 callLength = 8192;

// Runs one call of noise with bypass switched on at `offset`, and checks that the instance
// switches exactly at `switchesAt`: before it the converter's sound, from it on the input
// delayed by the latency.
void expectBypassFrom(SdkHost& host, int32 offset, int switchesAt)
{
    std::vector<float> input[2];
    sdkhost::fillWithNoise(input, callLength, 11);
    std::vector<float> audio[2] = { input[0], input[1] };
    OneChange bypassOn(host.bypassId, offset, 1.0);
    ASSERT_EQ(host.process(audio, callLength, &bypassOn), kResultOk);

    const int latency = (int) host.processor->getLatencySamples();
    ASSERT_LT(latency, 1024);
    EXPECT_LE(sdkhost::largestDifferenceFromDelayedInput(input, audio, latency, switchesAt, callLength), 1.0e-6f);
    // The low-passed 8-bit version of full-band noise is nowhere near the noise itself.
    if (switchesAt > latency)
    {
        EXPECT_GT(sdkhost::largestDifferenceFromDelayedInput(input, audio, latency, std::max(0, switchesAt - 256), switchesAt),
                  0.05f);
    }
}
} // namespace

TEST(BlockSplit, AChangeInsideALongCallTakesEffectWithTheAnnouncedBlockThatHoldsIt)
{
    struct Case
    {
        int32 announced;
        int32 offset;
        int switchesAt;
    };
    // Blocks of 64, single samples (8,192 calls into the wrapper, the first one bypassed),
    // and offsets before and after the call, which count as its first and last sample.
    const Case cases[] = { { 64, 5000, 4992 }, { 1, 5000, 5000 }, { 1, 0, 0 }, { 1000, 9000, 8000 }, { 1000, -7, 0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("announced " + std::to_string(c.announced) + ", change at " + std::to_string(c.offset));
        SdkHost host;
        ASSERT_TRUE(host.isReady());
        ASSERT_EQ(host.setup(c.announced), kResultOk);
        host.start();
        expectBypassFrom(host, c.offset, c.switchesAt);
    }
}

// Announcing no room at all would leave the wrapper's scratch empty and every call too long
// for it: the announcement is refused and the one before it stays in force.
TEST(BlockSplit, AnAnnouncementOfNoRoomIsRefusedAndThePreviousOneHolds)
{
    SdkHost host;
    ASSERT_TRUE(host.isReady());
    ASSERT_EQ(host.setup(64), kResultOk);
    EXPECT_NE(host.setup(0), kResultOk);
    EXPECT_NE(host.setup(-1), kResultOk);
    host.start();
    expectBypassFrom(host, 5000, 4992);
}

TEST(BlockSplit, ANegativeSampleCountIsRefusedAndNothingIsWritten)
{
    SdkHost host;
    ASSERT_TRUE(host.isReady());
    ASSERT_EQ(host.setup(64), kResultOk);
    host.start();

    std::vector<float> audio[2];
    sdkhost::fillWithNoise(audio, callLength, 5);
    const std::vector<float> before[2] = { audio[0], audio[1] };
    EXPECT_NE(host.process(audio, -1, nullptr), kResultOk);
    EXPECT_EQ(audio[0], before[0]);
    EXPECT_EQ(audio[1], before[1]);
}
