/*
 * Finds, sets and lists a hosted instance's parameters by their host-visible names, pushing each
 * set value through one silent processBlock.
 */
#include "HostedParameters.h"

namespace testhost
{
juce::AudioProcessorParameter* findParameter(juce::AudioProcessor& instance, const juce::String& name)
{
    for (auto* parameter : instance.getParameters())
        if (parameter->getName(1024) == name)
            return parameter;
    return nullptr;
}

void setParameter(juce::AudioProcessor& instance, juce::AudioProcessorParameter& parameter, float normalisedValue)
{
    setParameter(instance, parameter, normalisedValue, 16);
}

void setParameter(juce::AudioProcessor& instance, juce::AudioProcessorParameter& parameter, float normalisedValue,
                  int blockSize)
{
    parameter.setValueNotifyingHost(normalisedValue);

    // At least one channel and one sample, so an instance with no buses, or a block size of 0,
    // still gets a block of zeros to process.
    juce::AudioBuffer<float> block(std::max({ instance.getTotalNumInputChannels(),
                                              instance.getTotalNumOutputChannels(), 1 }), std::max(blockSize, 1));
    block.clear();
    juce::MidiBuffer midi;
    instance.processBlock(block, midi);
}

juce::StringPairArray parameterValues(juce::AudioProcessor& instance)
{
    juce::StringPairArray values;
    for (auto* parameter : instance.getParameters())
        values.set(parameter->getName(1024), juce::String(parameter->getValue(), 6));
    return values;
}
} // namespace testhost
