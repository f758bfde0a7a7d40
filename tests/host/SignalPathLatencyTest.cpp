// The delay the host is told against the delay the audio goes through: a host shifts every
// track by the reported latency, so the dry signal must come out exactly that late.
#include "SignalPathAnalysis.h"
#include "SignalPathSupport.h"
#include "SignalRunner.h"

using namespace signalpath;

namespace
{
// The rate converters are not perfectly flat: measured, the dry path reproduces tones below a
// tenth of the rate within 6e-4 at every rate. A sample lost or inserted anywhere shifts the
// rest of the signal by a fiftieth of the lower tone's period, an error of about 0.05.
constexpr float dryPathAccuracy = 1.5e-3f;

// Two tones, rate/50 and an irrational multiple of it, so no shift by whole periods hides.
std::vector<Tone> dryProbeTones(double sampleRate)
{
    return { { sampleRate / 50.0, 0.4, 0.3 }, { sampleRate / 50.0 * 1.618034, 0.3, 1.1 } };
}
} // namespace

TEST(SignalPathLatency, TheDrySignalComesOutDelayedByTheReportedLatencyAtEveryRate)
{
    for (double rate : hostRates())
    {
        SCOPED_TRACE(describeRate(rate));
        auto instance = makeKorvaneWith(rate, 512, dryOnly());
        ASSERT_NE(instance, nullptr);
        const int latency = instance->getLatencySamples();
        EXPECT_GT(latency, 0);

        const int length = std::max((int) (rate / 4), 4096);
        const auto tones = dryProbeTones(rate);
        const auto input = makeTones(2, length, rate, tones);
        const auto output = testhost::runSignal(*instance, input, 512);

        // Past the converters' start-up, the output is the input delayed by a constant,
        // fractional delay: the same for both tones, which the reported latency rounds.
        const int settled = 2 * latency + 64;
        for (int ch = 0; ch < 2; ++ch)
        {
            SCOPED_TRACE("channel " + std::to_string(ch));
            const auto fit = fitTones(output, ch, settled, length, { tones[0].frequency, tones[1].frequency }, rate);
            const double delay = delayOf(tones[0], fit.tones[0], rate, latency);
            EXPECT_NEAR(delayOf(tones[1], fit.tones[1], rate, latency), delay, 0.01);
            EXPECT_LE(std::abs(delay - latency), 0.51) << "delay " << delay << ", reported " << latency;

            const auto delayedInput = makeTones(1, length, rate, tones, delay);
            const auto difference = largestDifference(output, ch, delayedInput, 0, settled, length);
            EXPECT_LE(difference.largest, dryPathAccuracy) << "at sample " << difference.at << " of " << length;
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
    instance->prepareToPlay(96000.0, 1024);
    testhost::PluginHost::deliverPendingMessages();
    EXPECT_EQ(instance->getLatencySamples(), latency96k);

    const int length = 24000;
    const auto tones = dryProbeTones(96000.0);
    const auto input = makeTones(2, length, 96000.0, tones);
    const auto output = testhost::runSignal(*instance, input, 1024);
    const int settled = 2 * latency96k + 64;
    const auto fit = fitTones(output, 0, settled, length, { tones[0].frequency }, 96000.0);
    const double delay = delayOf(tones[0], fit.tones[0], 96000.0, latency96k);
    EXPECT_LE(std::abs(delay - latency96k), 0.51) << "delay " << delay;
    const auto delayedInput = makeTones(1, length, 96000.0, tones, delay);
    const auto difference = largestDifference(output, 0, delayedInput, 0, settled, length);
    EXPECT_LE(difference.largest, dryPathAccuracy) << "at sample " << difference.at;
}
