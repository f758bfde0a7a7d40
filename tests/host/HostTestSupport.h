#pragma once

#include "PluginHost.h"
#include <gtest/gtest.h>

// The built KORVANE bundle, loaded once per test process through the project's own host.
testhost::PluginHost& korvaneHost();
// Drops the host before JUCE shuts down.
void releaseKorvaneHost();

// A fresh, prepared instance of KORVANE; a test failure (and null) when it cannot be made.
std::unique_ptr<juce::AudioPluginInstance> makeKorvane(double sampleRate = 44100.0, int maximumBlockSize = 512);

// The names of the four parameters of the machine document, in the order the host sees them.
inline const juce::StringArray& korvaneParameterNames()
{
    static const juce::StringArray names { "Output Filtering", "DAC Prescaler", "Mono", "Dry/Wet" };
    return names;
}
