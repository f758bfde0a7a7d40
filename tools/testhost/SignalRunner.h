#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <vector>

namespace testhost
{
// Runs a whole signal through an instance in consecutive blocks, as a host's audio thread
// would, and returns what came out. Block sizes are taken from `blockSizes` in turn and
// repeat until the signal ends (the last block may be shorter). The input's channels feed
// the instance's inputs in order; missing inputs get silence. The output has one channel per
// output of the instance and the input's length.
juce::AudioBuffer<float> runSignal(juce::AudioProcessor& instance, const juce::AudioBuffer<float>& input,
                                   const std::vector<int>& blockSizes);

// Convenience: one block size throughout.
juce::AudioBuffer<float> runSignal(juce::AudioProcessor& instance, const juce::AudioBuffer<float>& input,
                                   int blockSize);

// Signals for feeding an instance.
juce::AudioBuffer<float> makeSine(int channels, int samples, double frequency, double sampleRate, float amplitude);
juce::AudioBuffer<float> makeNoise(int channels, int samples, float amplitude, juce::int64 seed);
juce::AudioBuffer<float> makeImpulse(int channels, int samples, int position, float amplitude);
} // namespace testhost
