/*
 * Checks that processBlock makes no heap allocation once warmed up, after parameter changes, for
 * block sizes from zero to the full 8192 samples.
 */
#include "ProcessorFixture.h"
#include "AllocationCounter.h"

namespace
{
TEST_F(ProcessorFixture, ProcessingAllocatesNothing)
{
    prepare(44100.0, 512);
    const auto in = sine(440.0, 44100.0, 512);
    run(in, in, 512); // warm-up

    set("output_filtering", 1.0f);
    set("mono", 1.0f);
    set("dac_prescaler", 0.7f);
    juce::MidiBuffer midi;
    auto left = sine(440.0, 44100.0, 8192), right = left;
    float* channels[] = { left.data(), right.data() };
    testsupport::AllocationWatch watch;
    for (const int n : { 512, 1, 8192, 0, 300 })
    {
        // Refers to left and right without copying them, so only processBlock's own allocations
        // are counted.
        juce::AudioBuffer<float> block(channels, 2, n);
        processor->processBlock(block, midi);
    }
    EXPECT_EQ(watch.count(), 0);
}
} // namespace
