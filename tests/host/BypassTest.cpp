// The host's bypass switch: the plug-in's own parameter flagged as the VST3 bypass.
#include "HostTestSupport.h"
#include "HostedParameters.h"
#include "SignalRunner.h"

TEST(Bypass, TheHostFindsTheBypassParameterAfterTheFourAndOff)
{
    auto instance = makeKorvane();
    ASSERT_NE(instance, nullptr);

    auto* bypass = instance->getBypassParameter();
    ASSERT_NE(bypass, nullptr);
    EXPECT_EQ(bypass->getName(1024), "Bypass");
    EXPECT_EQ(instance->getParameters()[korvaneParameterNames().size()], bypass);
    EXPECT_EQ(bypass->getValue(), 0.0f);
    EXPECT_EQ(bypass->getCurrentValueAsText(), "Off");
}

// A host compensates every track by its reported latency, so a bypassed instance must give
// back exactly its input, that many samples late; a dry path through the rate converters
// instead colours the input and shifts it by a fraction of a sample against other tracks.
TEST(Bypass, BypassedAudioIsTheInputDelayedByTheReportedLatency)
{
    auto instance = makeKorvane(48000.0, 512);
    ASSERT_NE(instance, nullptr);
    auto* bypass = instance->getBypassParameter();
    ASSERT_NE(bypass, nullptr);
    testhost::setParameter(*instance, *bypass, 1.0f);
    ASSERT_EQ(bypass->getCurrentValueAsText(), "On");

    const auto input = testhost::makeNoise(2, 24000, 0.5f, 7);
    const auto output = testhost::runSignal(*instance, input, std::vector<int> { 64, 511, 100, 512 });
    const int latency = instance->getLatencySamples();
    ASSERT_GE(latency, 0);
    ASSERT_LT(latency, input.getNumSamples());

    float largest = 0.0f;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = latency; i < input.getNumSamples(); ++i)
            largest = std::max(largest, std::abs(output.getSample(ch, i) - input.getSample(ch, i - latency)));
    EXPECT_LE(largest, 1.0e-6f) << "latency " << latency;
}
