#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class Motherboard;

// Builds the host parameters from the document-owner properties of a machine document.
class ParameterFactory
{
public:
    explicit ParameterFactory(Motherboard& processor) : owner(processor) {}

    juce::AudioProcessorValueTreeState::ParameterLayout buildLayout(const juce::ValueTree& documentOwner);

private:
    std::unique_ptr<juce::RangedAudioParameter> makeNumber(const juce::ValueTree& node);
    std::unique_ptr<juce::RangedAudioParameter> makeBoolean(const juce::ValueTree& node);

    Motherboard& owner;
};
