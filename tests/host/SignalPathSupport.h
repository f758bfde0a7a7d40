#pragma once

#include "HostTestSupport.h"
#include "SignalPathAnalysis.h"
#include <vector>

// Instances set up as a host would before playing, and the probe of the dry path.
namespace signalpath
{
struct Setting
{
    const char* parameter; // host-visible name
    float normalisedValue;
};

// A fresh, prepared instance with the settings applied (each through one short block that
// stays within the announced size); a test failure (and null) when a parameter is missing
// or does not take its value.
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

// The rate converters are not perfectly flat: measured, the dry path reproduces tones below a
// tenth of the rate within 6e-4 at every rate and block size. A sample lost or inserted
// anywhere shifts the rest of the signal by a fiftieth of the lower tone's period, an error
// of about 0.05.
constexpr float dryPathAccuracy = 1.5e-3f;

// Two tones, rate/50 and an irrational multiple of it, so that no shift by whole periods hides.
std::vector<Tone> dryProbeTones(double sampleRate);

// One output channel of the probe against the input delayed by the delay its tones show.
struct DryChannel
{
    double delay = 0.0;       // from the lower tone's phase, in samples
    double otherDelay = 0.0;  // the same from the upper tone's
    Difference difference;    // against the input delayed by `delay`, past the start-up
    bool finite = true;
};

struct DryProbe
{
    int latency = 0; // as reported to the host
    std::vector<DryChannel> channels;
};

// Runs the probe tones through an instance set to dryOnly(), in the given blocks.
DryProbe probeDryPath(juce::AudioPluginInstance& instance, double sampleRate, const std::vector<int>& blocks,
                      int length);
} // namespace signalpath
