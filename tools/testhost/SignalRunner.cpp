/*
 * Feeds a signal to an AudioProcessor block by block, in place in one reusable buffer, and makes
 * the sine, noise and impulse signals it is fed with.
 */
#include "SignalRunner.h"

namespace testhost
{
juce::AudioBuffer<float> runSignal(juce::AudioProcessor& instance, const juce::AudioBuffer<float>& input,
                                   const std::vector<int>& blockSizes)
{
    jassert(!blockSizes.empty());
    const int inputs = instance.getTotalNumInputChannels();
    const int outputs = instance.getTotalNumOutputChannels();
    const int total = input.getNumSamples();

    // Starts at 1, so the block buffer is never made with zero samples.
    int largest = 1;
    for (auto size : blockSizes)
        largest = std::max(largest, size);

    juce::AudioBuffer<float> output(outputs, total);
    // Processing is in place, so the block needs room for the larger of inputs and outputs, and at
    // least one channel.
    juce::AudioBuffer<float> block(std::max({ inputs, outputs, 1 }), largest);
    juce::MidiBuffer midi;

    size_t next = 0;
    for (int start = 0; start < total;)
    {
        // Sizes below 1 count as 1, and the final block is cut to what remains. Sizes {64, 100}
        // over 200 samples give blocks of 64, 100 and 36.
        const int size = std::min(std::max(blockSizes[next], 1), total - start);
        next = (next + 1) % blockSizes.size();

        // Reallocation is avoided, so shrinking stays within the capacity allocated for largest.
        block.setSize(block.getNumChannels(), size, false, false, true);
        // Cleared so channels that are not fed from the input, including outputs beyond the
        // inputs, start silent.
        block.clear();
        for (int ch = 0; ch < std::min(inputs, input.getNumChannels()); ++ch)
            block.copyFrom(ch, 0, input, ch, start, size);

        midi.clear();
        instance.processBlock(block, midi);

        for (int ch = 0; ch < outputs; ++ch)
            output.copyFrom(ch, start, block, ch, 0, size);
        start += size;
    }
    return output;
}

juce::AudioBuffer<float> runSignal(juce::AudioProcessor& instance, const juce::AudioBuffer<float>& input,
                                   int blockSize)
{
    return runSignal(instance, input, std::vector<int> { blockSize });
}

juce::AudioBuffer<float> makeSine(int channels, int samples, double frequency, double sampleRate, float amplitude)
{
    juce::AudioBuffer<float> buffer(channels, samples);
    for (int i = 0; i < samples; ++i)
    {
        // Sample i is amplitude times sin(2π·frequency·i/sampleRate), the same in every channel;
        // frequency at a quarter of the rate gives 0, a, 0, −a.
        const auto value = (float) (amplitude * std::sin(juce::MathConstants<double>::twoPi * frequency * i / sampleRate));
        for (int ch = 0; ch < channels; ++ch)
            buffer.setSample(ch, i, value);
    }
    return buffer;
}

juce::AudioBuffer<float> makeNoise(int channels, int samples, float amplitude, juce::int64 seed)
{
    juce::Random random(seed);
    juce::AudioBuffer<float> buffer(channels, samples);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < samples; ++i)
            buffer.setSample(ch, i, amplitude * (2.0f * random.nextFloat() - 1.0f));
    return buffer;
}

juce::AudioBuffer<float> makeImpulse(int channels, int samples, int position, float amplitude)
{
    juce::AudioBuffer<float> buffer(channels, samples);
    // A new AudioBuffer is not zeroed, so it is cleared before the impulse is set.
    buffer.clear();
    for (int ch = 0; ch < channels; ++ch)
        buffer.setSample(ch, position, amplitude);
    return buffer;
}
} // namespace testhost
