// The converter's character as a listener meets it: the hold, the 8-bit steps and the
// "Legacy" low-pass.
#include "SignalPathAnalysis.h"
#include "SignalPathSupport.h"
#include "SignalRunner.h"

using namespace signalpath;

namespace
{
constexpr double chipRate = 53267.0;
constexpr double pi = juce::MathConstants<double>::pi;

// Power response of the first-order low-pass designed for the chip rate: the bilinear
// transform maps the analogue response onto tan-warped frequencies.
double lowPassPower(double frequency, double cutoff)
{
    const double ratio = std::tan(pi * frequency / chipRate) / std::tan(pi * cutoff / chipRate);
    return 1.0 / (1.0 + ratio * ratio);
}

// Power response of holding every value for `prescaler` chip samples.
double holdPower(double frequency, int prescaler)
{
    const double x = pi * frequency / chipRate;
    const double s = std::sin(x);
    if (std::abs(s) < 1.0e-12)
        return (double) prescaler * prescaler;
    const double h = std::sin(prescaler * x) / s;
    return h * h;
}

const Tone sineProbe { 1000.0, 0.5, 0.0 };

std::vector<Setting> settings(float prescaler, bool crystalClear)
{
    return { { "DAC Prescaler", prescaler }, { "Output Filtering", crystalClear ? 1.0f : 0.0f } };
}

// The same noise through a fresh instance per setting: the hold phase and the converters'
// start are then identical, and so is the signal entering the low-pass.
juce::AudioBuffer<float> noiseThrough(double rate, const std::vector<Setting>& setup, int length)
{
    auto instance = makeKorvaneWith(rate, 512, setup);
    if (instance == nullptr)
        return {};
    return testhost::runSignal(*instance, testhost::makeNoise(2, length, 0.5f, 1234), 512);
}

struct ToneThrough
{
    ToneFit fit;
    int latency = 0;
};

// A 1 kHz sine at half scale through a fresh instance; fitted past the start-up.
ToneThrough sineThrough(double rate, const std::vector<Setting>& setup, const std::vector<double>& fitFrequencies)
{
    auto instance = makeKorvaneWith(rate, 512, setup);
    if (instance == nullptr)
        return {};
    const int length = (int) rate;
    const auto output = testhost::runSignal(*instance, makeTones(2, length, rate, { sineProbe }), 512);
    return { fitTones(output, 0, length / 4, length, fitFrequencies, rate), instance->getLatencySamples() };
}
} // namespace

// Both settings feed the same held, quantised signal into the low-pass, so the ratio of their
// outputs' spectra is the ratio of the two filters' responses alone: the hold's images, the
// quantisation noise and the converters cancel. Measured, it matches within 0.001 dB; a
// second-order filter, an unwarped analogue response or a "Legacy" cutoff 10 % off misses by
// 0.3 dB or more in at least one band.
TEST(SignalPathCharacter, LegacyFallsAgainstCrystalClearAsTheTwoFirstOrderLowPassesDo)
{
    struct Case
    {
        double rate;
        std::vector<std::pair<double, double>> bands;
    };
    const std::vector<Case> cases { { 44100.0, { { 2000, 4000 }, { 4000, 8000 }, { 8000, 16000 } } },
                                    { 96000.0, { { 4000, 8000 }, { 8000, 16000 }, { 16000, 24000 } } } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(describeRate(c.rate));
        const int length = (int) (2 * c.rate);
        const auto legacy = noiseThrough(c.rate, settings(1.0f, false), length);
        const auto clear = noiseThrough(c.rate, settings(1.0f, true), length);
        ASSERT_EQ(legacy.getNumSamples(), length);
        ASSERT_EQ(clear.getNumSamples(), length);

        // "Crystal Clear" glides up from 3,900 Hz after preparing: leave its first blocks out.
        const int from = (int) (c.rate / 4);
        const int segment = c.rate > 50000.0 ? 8192 : 4096;
        for (int ch = 0; ch < 2; ++ch)
        {
            const auto legacySpectrum = powerSpectrum(legacy, ch, from, length, segment);
            const auto clearSpectrum = powerSpectrum(clear, ch, from, length, segment);
            for (const auto& [low, high] : c.bands)
            {
                SCOPED_TRACE("channel " + std::to_string(ch) + ", " + std::to_string((int) low) + " to "
                             + std::to_string((int) high) + " Hz");
                const double clearPower = bandPower(clearSpectrum, c.rate, low, high);
                const double measured = bandPower(legacySpectrum, c.rate, low, high) / clearPower;
                const double expected = bandPower(clearSpectrum, c.rate, low, high, [](double f) {
                    return lowPassPower(f, 3900.0) / lowPassPower(f, 20000.0);
                }) / clearPower;
                EXPECT_NEAR(decibels(measured), decibels(expected), 0.1);
            }
        }
    }
}

// On its own, "Legacy" noise falls from one octave to the next as the held signal through a
// first-order low-pass at 3,900 Hz does. Held every 32 chip samples, the values are nearly
// independent, so the held signal's spectrum is the hold's response; the octaves stay below
// the host-rate converter's roll-off. Measured within 0.11 dB; with no filter the steps
// are 3 to 6 dB off, with a second-order one 2.7 to 5.5 dB, with an unwarped analogue one
// 1 dB in the upper octave.
TEST(SignalPathCharacter, LegacyNoiseFallsByOctaveLikeTheHeldSignalThroughAFirstOrderLowPass)
{
    const double rate = 44100.0;
    const int length = (int) (2 * rate);
    const auto legacy = noiseThrough(rate, settings(1.0f, false), length);
    ASSERT_EQ(legacy.getNumSamples(), length);

    auto heldThroughLowPass = [](double f) { return holdPower(f, 32) * lowPassPower(f, 3900.0); };
    const std::vector<std::pair<double, double>> octaves { { 2000, 4000 }, { 4000, 8000 }, { 8000, 16000 } };
    for (int ch = 0; ch < 2; ++ch)
    {
        const auto spectrum = powerSpectrum(legacy, ch, (int) (rate / 4), length, 4096);
        // A flat spectrum with the same bins, weighted by the model.
        const std::vector<double> flat(spectrum.size(), 1.0);
        for (size_t i = 0; i + 1 < octaves.size(); ++i)
        {
            const auto [low, mid] = octaves[i];
            const double high = octaves[i + 1].second;
            SCOPED_TRACE("channel " + std::to_string(ch) + ", " + std::to_string((int) low) + " Hz octave to the next");
            const double measured = bandPower(spectrum, rate, mid, high) / bandPower(spectrum, rate, low, mid);
            const double expected = bandPower(flat, rate, mid, high, heldThroughLowPass)
                                    / bandPower(flat, rate, low, mid, heldThroughLowPass);
            EXPECT_NEAR(decibels(measured), decibels(expected), 0.3);
        }
    }
}

// With no hold and the open filter, only the 8-bit steps remain: the sine keeps its level
// and timing, with quantisation noise some 45 dB down. The converter truncates, so it reads
// 127/128 of the level and half a step low; neither counts as noise.
TEST(SignalPathCharacter, WithoutHoldAndWithTheOpenFilterASineKeepsItsShapeUnderEightBitNoise)
{
    const auto through = sineThrough(44100.0, settings(0.0f, true), { sineProbe.frequency });
    ASSERT_EQ(through.fit.tones.size(), 1u);
    const auto& tone = through.fit.tones[0];
    EXPECT_NEAR(tone.amplitude, sineProbe.amplitude, 0.01);
    EXPECT_NEAR(through.fit.dc, 0.0, 0.005);
    EXPECT_NEAR(delayOf(sineProbe, tone, 44100.0, through.latency), through.latency, 1.0);
    const double snr = signalToNoiseDb(through.fit);
    EXPECT_GT(snr, 40.0);
    EXPECT_LT(snr, 55.0) << "no 8-bit quantisation noise";
}

// Held for 32 chip samples, the 1 kHz sine is sampled at 53,267/32 Hz and mirrored around
// it: an image at 665 Hz, louder than the tone itself as the hold's response predicts.
TEST(SignalPathCharacter, APrescalerOf32MirrorsASineAroundTheHoldRate)
{
    const double holdRate = chipRate / 32.0;
    const double image = holdRate - sineProbe.frequency;
    const auto held = sineThrough(44100.0, settings(1.0f, true), { sineProbe.frequency, image });
    const auto clean = sineThrough(44100.0, settings(0.0f, true), { sineProbe.frequency, image });
    ASSERT_EQ(held.fit.tones.size(), 2u);
    ASSERT_EQ(clean.fit.tones.size(), 2u);

    EXPECT_LT(clean.fit.tones[1].amplitude, 0.01) << "an image without a hold";
    auto response = [](double f) { return std::sqrt(holdPower(f, 32) * lowPassPower(f, 20000.0)); };
    const double expectedRatio = response(image) / response(sineProbe.frequency);
    EXPECT_NEAR(held.fit.tones[1].amplitude / held.fit.tones[0].amplitude, expectedRatio, 0.02 * expectedRatio);

    // Against the sine alone, the held output is mostly something else.
    const auto toneOnly = sineThrough(44100.0, settings(1.0f, true), { sineProbe.frequency });
    EXPECT_LT(signalToNoiseDb(toneOnly.fit), 10.0);
    EXPECT_LT(toneOnly.fit.tones[0].amplitude, 0.75 * sineProbe.amplitude);
}
