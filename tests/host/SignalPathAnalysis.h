#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <vector>

// Measurements on what comes out of a hosted instance: tones fitted by least squares,
// spectra averaged over windowed segments, and the delay a tone went through.
namespace signalpath
{
struct Tone
{
    double frequency = 0.0;
    double amplitude = 0.0;
    double phase = 0.0; // of amplitude * sin(2 pi f n / rate + phase), n counted from sample 0
};

// A sum of tones, each at its amplitude and phase; n counts from `delay` samples late.
juce::AudioBuffer<float> makeTones(int channels, int samples, double sampleRate, const std::vector<Tone>& tones,
                                   double delay = 0.0);

struct ToneFit
{
    std::vector<Tone> tones; // the fitted amplitude and phase of each frequency asked for
    double dc = 0.0;
    double residualRms = 0.0; // what the tones and the DC leave unexplained
};

// Least-squares fit of sines at the given frequencies plus a constant to samples [from, to).
ToneFit fitTones(const juce::AudioBuffer<float>& buffer, int channel, int from, int to,
                 const std::vector<double>& frequencies, double sampleRate);

// Ratio of a fitted tone's power to the residual's, in dB.
double signalToNoiseDb(const ToneFit& fit);

// The delay in samples that turns the input tone into the fitted one, the branch nearest `near`.
double delayOf(const Tone& input, const Tone& fitted, double sampleRate, double near);

// Power per bin (bin k at k * rate / segment), averaged over Hann-windowed segments that
// overlap by half, of samples [from, to). `segment` is a power of two.
std::vector<double> powerSpectrum(const juce::AudioBuffer<float>& buffer, int channel, int from, int to,
                                  int segment);

// Sum of the bins in [low, high) Hz, each weighted by weight(frequency).
template <typename Weight>
double bandPower(const std::vector<double>& spectrum, double sampleRate, double low, double high, Weight weight)
{
    const double binWidth = sampleRate / (2.0 * (double) (spectrum.size() - 1));
    double sum = 0.0;
    for (size_t k = 0; k < spectrum.size(); ++k)
    {
        const double f = (double) k * binWidth;
        if (f >= low && f < high)
            sum += spectrum[k] * weight(f);
    }
    return sum;
}

inline double bandPower(const std::vector<double>& spectrum, double sampleRate, double low, double high)
{
    return bandPower(spectrum, sampleRate, low, high, [](double) { return 1.0; });
}

// Largest |a - b| over samples [from, to) of one channel each, and where it is.
struct Difference
{
    float largest = 0.0f;
    int at = -1;
};
Difference largestDifference(const juce::AudioBuffer<float>& a, int channelA, const juce::AudioBuffer<float>& b,
                             int channelB, int from, int to);

double rms(const juce::AudioBuffer<float>& buffer, int channel, int from, int to);

inline double decibels(double powerRatio)
{
    return 10.0 * std::log10(powerRatio);
}
} // namespace signalpath
