/*
 * Builds prepared instances with host-visible parameters applied, and measures the dry path of
 * one. makeKorvaneWith starts from makeKorvane and applies each Setting in order, reading each
 * back; any missing name or value that does not take raises a test failure and yields null.
 * probeDryPath runs the two probe tones through the instance in the caller's blocks and reads the
 * reported latency. Then, per channel, it fits both tones past the start-up, turns their phases
 * into delays and compares the output with the input shifted by the lower tone's delay.
 */
#include "SignalPathSupport.h"
#include "HostedParameters.h"
#include "SignalRunner.h"

namespace signalpath
{
std::unique_ptr<juce::AudioPluginInstance> makeKorvaneWith(double sampleRate, int maximumBlockSize,
                                                           const std::vector<Setting>& settings)
{
    auto instance = makeKorvane(sampleRate, maximumBlockSize);
    if (instance == nullptr)
        return nullptr;
    for (const auto& setting : settings)
    {
        auto* parameter = testhost::findParameter(*instance, setting.parameter);
        if (parameter == nullptr)
        {
            ADD_FAILURE() << "no parameter named " << setting.parameter;
            return nullptr;
        }
        // The block used to apply a setting is at most 16 samples and never longer than the
        // announced maximum, so a caller preparing for blocks of 1 gets blocks of 1 here too.
        testhost::setParameter(*instance, *parameter, setting.normalisedValue, std::min(16, maximumBlockSize));
        // Reading the value back catches a parameter that quantises or clamps what it is given; a
        // difference above 1e-6 counts as not taken.
        if (std::abs(parameter->getValue() - setting.normalisedValue) > 1.0e-6f)
        {
            ADD_FAILURE() << setting.parameter << " reads " << parameter->getValue() << " after being set to "
                          << setting.normalisedValue;
            return nullptr;
        }
    }
    return instance;
}

std::string describeRate(double sampleRate)
{
    return std::to_string((int) sampleRate) + " Hz";
}

std::vector<Tone> dryProbeTones(double sampleRate)
{
    // At 44100 Hz the lower tone is 882 Hz and the upper about 1427 Hz, both below a tenth of the
    // rate, the band dryPathAccuracy is measured for.
    return { { sampleRate / 50.0, 0.4, 0.3 }, { sampleRate / 50.0 * 1.618034, 0.3, 1.1 } };
}

DryProbe probeDryPath(juce::AudioPluginInstance& instance, double sampleRate, const std::vector<int>& blocks,
                      int length)
{
    const auto tones = dryProbeTones(sampleRate);
    const auto output = testhost::runSignal(instance, makeTones(2, length, sampleRate, tones), blocks);

    DryProbe probe;
    probe.latency = instance.getLatencySamples();
    // The converters' start-up: the queued lead, then their filters ringing in.
    const int settled = std::min(2 * probe.latency + 64, length);
    for (int ch = 0; ch < output.getNumChannels(); ++ch)
    {
        DryChannel channel;
        // Finiteness is checked over every sample, the start-up included, while the fit and the
        // comparison look only past it.
        for (int i = 0; i < length; ++i)
            channel.finite = channel.finite && std::isfinite(output.getSample(ch, i));

        // Both tones are fitted together: fitting one leaves the other to bias its phase.
        const auto fit = fitTones(output, ch, settled, length, { tones[0].frequency, tones[1].frequency }, sampleRate);
        channel.delay = delayOf(tones[0], fit.tones[0], sampleRate, probe.latency);
        channel.otherDelay = delayOf(tones[1], fit.tones[1], sampleRate, probe.latency);
        // The reference is built with the measured fractional delay, so the difference shows error
        // in shape rather than the delay itself.
        const auto delayedInput = makeTones(1, length, sampleRate, tones, channel.delay);
        channel.difference = largestDifference(output, ch, delayedInput, 0, settled, length);
        probe.channels.push_back(channel);
    }
    return probe;
}
} // namespace signalpath
