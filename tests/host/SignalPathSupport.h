#pragma once

#include "HostTestSupport.h"
#include <vector>

// Instances set up as a host would before playing: parameters moved by automation.
namespace signalpath
{
struct Setting
{
    const char* parameter; // host-visible name
    float normalisedValue;
};

// A fresh, prepared instance with the settings applied (each through one short block);
// a test failure (and null) when a parameter is missing or does not take its value.
std::unique_ptr<juce::AudioPluginInstance> makeKorvaneWith(double sampleRate, int maximumBlockSize,
                                                           const std::vector<Setting>& settings);

// With "Dry/Wet" at 0 the output is the chip-rate dry signal converted back: the input, delayed.
inline const std::vector<Setting>& dryOnly()
{
    static const std::vector<Setting> settings { { "Dry/Wet", 0.0f } };
    return settings;
}

// Rates hosts run at, 8 to 192 kHz.
inline const std::vector<double>& hostRates()
{
    static const std::vector<double> rates { 8000.0,  11025.0, 16000.0, 22050.0,  32000.0, 44100.0,
                                             48000.0, 88200.0, 96000.0, 176400.0, 192000.0 };
    return rates;
}

std::string describeRate(double sampleRate);
} // namespace signalpath
