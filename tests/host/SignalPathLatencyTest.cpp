// The delay the host is told against the delay the audio goes through: a host shifts every
// track by the reported latency, so the dry signal must come out exactly that late.
#include "SignalPathAnalysis.h"
#include "SignalPathSupport.h"
#include "SignalRunner.h"

using namespace signalpath;

TEST(SignalPathLatency, TheDrySignalComesOutDelayedByTheReportedLatencyAtEveryRate)
{
    for (double rate : hostRates())
    {
        SCOPED_TRACE(describeRate(rate));
        auto instance = makeKorvaneWith(rate, 512, dryOnly());
        ASSERT_NE(instance, nullptr);
        const auto probe = probeDryPath(*instance, rate, { 512 }, std::max((int) (rate / 4), 4096));
        EXPECT_GT(probe.latency, 0);

        // Past the converters' start-up, the output is the input delayed by a constant,
        // fractional delay: the same for both tones, which the reported latency rounds.
        ASSERT_EQ(probe.channels.size(), 2u);
        for (const auto& channel : probe.channels)
        {
            EXPECT_TRUE(channel.finite);
            EXPECT_NEAR(channel.otherDelay, channel.delay, 0.01);
            EXPECT_LE(std::abs(channel.delay - probe.latency), 0.51)
                << "delay " << channel.delay << ", reported " << probe.latency;
            EXPECT_LE(channel.difference.largest, dryPathAccuracy) << "at sample " << channel.difference.at;
        }
    }
}

TEST(SignalPathLatency, AnImpulsePeaksAtTheReportedLatencyAtEveryRate)
{
    for (double rate : hostRates())
    {
        SCOPED_TRACE(describeRate(rate));
        auto instance = makeKorvaneWith(rate, 512, dryOnly());
        ASSERT_NE(instance, nullptr);
        const int latency = instance->getLatencySamples();
        ASSERT_GT(latency, 0);

        const int position = 1000;
        const auto input = testhost::makeImpulse(2, position + 4 * latency + 1024, position, 0.9f);
        const auto output = testhost::runSignal(*instance, input, 256);
        for (int ch = 0; ch < 2; ++ch)
        {
            const auto* samples = output.getReadPointer(ch);
            const auto peak = std::max_element(samples, samples + output.getNumSamples(),
                                               [](float a, float b) { return std::abs(a) < std::abs(b); });
            EXPECT_NEAR(peak - samples, position + latency, 1) << "channel " << ch;
            EXPECT_GT(std::abs(*peak), 0.1f) << "channel " << ch;
        }
    }
}

// A host that changes the rate re-prepares the instance and reads the latency again.
TEST(SignalPathLatency, RepreparingAtAnotherRateReportsThatRatesLatency)
{
    auto instance = makeKorvaneWith(44100.0, 512, dryOnly());
    ASSERT_NE(instance, nullptr);
    auto reference = makeKorvane(96000.0, 512);
    ASSERT_NE(reference, nullptr);
    const int latency96k = reference->getLatencySamples();
    ASSERT_NE(instance->getLatencySamples(), latency96k);

    instance->releaseResources();
    instance->setRateAndBufferSizeDetails(96000.0, 1024);
    testhost::PluginHost::prepare(*instance, 96000.0, 1024);
    EXPECT_EQ(instance->getLatencySamples(), latency96k);

    const auto probe = probeDryPath(*instance, 96000.0, { 1024 }, 24000);
    ASSERT_EQ(probe.channels.size(), 2u);
    const auto& channel = probe.channels[0];
    EXPECT_LE(std::abs(channel.delay - latency96k), 0.51) << "delay " << channel.delay;
    EXPECT_LE(channel.difference.largest, dryPathAccuracy) << "at sample " << channel.difference.at;
}
