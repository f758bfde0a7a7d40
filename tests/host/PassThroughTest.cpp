// The effect does not touch the audio yet: whatever goes in comes out, sample for sample.
// Kept apart from every other check so that it can give way to the signal path's checks.
#include "HostTestSupport.h"
#include "SignalRunner.h"

namespace
{
struct PassThroughCase
{
    double sampleRate;
    std::vector<int> blockSizes;
};

float largestDifference(const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float largest = 0.0f;
    for (int ch = 0; ch < std::min(a.getNumChannels(), b.getNumChannels()); ++ch)
        for (int i = 0; i < std::min(a.getNumSamples(), b.getNumSamples()); ++i)
            largest = std::max(largest, std::abs(a.getSample(ch, i) - b.getSample(ch, i)));
    return largest;
}
} // namespace

TEST(PassThrough, AudioComesOutUnchangedAtEveryRateAndBlockSize)
{
    const std::vector<PassThroughCase> cases { { 44100.0, { 512 } },
                                               { 48000.0, { 1, 7, 64, 333 } },
                                               { 96000.0, { 4096 } },
                                               { 8000.0, { 8192 } },
                                               { 192000.0, { 13, 1000, 2048 } } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("rate " + std::to_string(c.sampleRate) + ", first block " + std::to_string(c.blockSizes[0]));
        auto instance = makeKorvane(c.sampleRate, *std::max_element(c.blockSizes.begin(), c.blockSizes.end()));
        ASSERT_NE(instance, nullptr);

        auto input = testhost::makeNoise(2, (int) (c.sampleRate / 4), 0.8f, 42);
        input.applyGain(1, 0, input.getNumSamples(), -0.5f); // the channels differ
        const auto output = testhost::runSignal(*instance, input, c.blockSizes);

        ASSERT_EQ(output.getNumChannels(), 2);
        EXPECT_EQ(largestDifference(input, output), 0.0f);
    }
}
