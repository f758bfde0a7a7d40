#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace testhost
{
// The hosted instance's parameter whose host-visible name is `name`, or null.
juce::AudioProcessorParameter* findParameter(juce::AudioProcessor& instance, const juce::String& name);

// Sets a parameter as a host's automation would and runs one short block, so that the value
// reaches the plug-in's processor and not only its edit controller.
void setParameter(juce::AudioProcessor& instance, juce::AudioProcessorParameter& parameter, float normalisedValue);

// The same with a block of `blockSize` samples: an instance prepared for fewer than 16
// samples per block must never get more.
void setParameter(juce::AudioProcessor& instance, juce::AudioProcessorParameter& parameter, float normalisedValue,
                  int blockSize);

// Every parameter's name and normalised value, in the host's order.
juce::StringPairArray parameterValues(juce::AudioProcessor& instance);
} // namespace testhost
