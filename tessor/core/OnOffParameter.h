#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// A two-step parameter that reports its step. JUCE's AudioParameterBool keeps whatever raw
// value a host set (0.712 means "on") and hands it back; the state stores the step, and a
// restore leaves a parameter whose step already matches alone, so a host read back a value
// it never saved. This one answers 0 or 1 only.
class OnOffParameter final : public juce::AudioParameterBool
{
public:
    using juce::AudioParameterBool::AudioParameterBool;

    float getValue() const override;
};
