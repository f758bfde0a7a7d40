// Audio through the host at the rates and block sizes hosts use: whatever the effect does to
// it, a signal well inside every filter's passband comes out finite, at about its level and
// on every channel.
#include "HostTestSupport.h"
#include "SignalRunner.h"

namespace
{
struct AudioPathCase
{
    double sampleRate;
    std::vector<int> blockSizes;
};

double rms(const juce::AudioBuffer<float>& buffer, int channel, int from)
{
    double sum = 0.0;
    for (int i = from; i < buffer.getNumSamples(); ++i)
        sum += (double) buffer.getSample(channel, i) * buffer.getSample(channel, i);
    return std::sqrt(sum / std::max(1, buffer.getNumSamples() - from));
}
} // namespace

TEST(AudioPath, ToneComesOutFiniteAndAtItsLevelAtEveryRateAndBlockSize)
{
    const std::vector<AudioPathCase> cases { { 8000.0, { 1 } },
                                             { 8000.0, { 8192 } },
                                             { 44100.0, { 512 } },
                                             { 44100.0, { 1, 8192, 3, 4096 } },
                                             { 48000.0, { 1, 7, 64, 333 } },
                                             { 96000.0, { 4096 } },
                                             { 192000.0, { 13, 1000, 2048 } },
                                             { 192000.0, { 8192 } } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("rate " + std::to_string(c.sampleRate) + ", first block " + std::to_string(c.blockSizes[0]));
        auto instance = makeKorvane(c.sampleRate, *std::max_element(c.blockSizes.begin(), c.blockSizes.end()));
        ASSERT_NE(instance, nullptr);

        // Different tones per channel, with a little full-band noise on top.
        const int length = (int) (c.sampleRate / 2);
        auto input = testhost::makeSine(2, length, 220.0, c.sampleRate, 0.4f);
        const auto other = testhost::makeSine(1, length, 330.0, c.sampleRate, 0.4f);
        input.copyFrom(1, 0, other, 0, 0, length);
        const auto noise = testhost::makeNoise(2, length, 0.02f, 42);
        for (int ch = 0; ch < 2; ++ch)
            input.addFrom(ch, 0, noise, ch, 0, length);
        const auto output = testhost::runSignal(*instance, input, c.blockSizes);
        ASSERT_EQ(output.getNumChannels(), 2);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < output.getNumSamples(); ++i)
                ASSERT_TRUE(std::isfinite(output.getSample(ch, i))) << "channel " << ch << " sample " << i;

        // Past the start-up, each channel carries the signal at roughly its level.
        const int settled = std::min(output.getNumSamples() / 2, instance->getLatencySamples() + 1000);
        for (int ch = 0; ch < 2; ++ch)
        {
            const auto ratio = rms(output, ch, settled) / rms(input, ch, settled);
            EXPECT_GT(ratio, 0.7) << "channel " << ch;
            EXPECT_LT(ratio, 1.4) << "channel " << ch;
        }
    }
}
