#include "PluginProcessor.h"
#include <BinaryData.h>
#include <cmath>

AssetsManager KorvaneAudioProcessor::assetsManager(juce::File(KORVANE_PROCESSOR_HEADER).getChildFile("../../../assets"),
                                                   BinaryData::getNamedResource);

namespace
{
constexpr double legacyCutoff = 3900.0;
constexpr double crystalClearCutoff = 20000.0;

// The host rates and block sizing the converters are built for.
constexpr double lowestHostRate = 1000.0;
constexpr double highestHostRate = 1536000.0;
constexpr int largestPreparedBlock = 65536;

// Far beyond any audio level, small enough that the converters' sums stay finite.
constexpr float inputLimit = 1.0e7f;

float sanitised(float x) noexcept
{
    if (std::isnan(x))
        return 0.0f;
    return juce::jlimit(-inputLimit, inputLimit, x);
}
} // namespace

KorvaneAudioProcessor::KorvaneAudioProcessor() : Motherboard(&assetsManager, "machine.xml")
{
    prescalerValue = parameters.getRawParameterValue("dac_prescaler");
    filteringValue = parameters.getRawParameterValue("output_filtering");
    monoValue = parameters.getRawParameterValue("mono");
    dryWetValue = parameters.getRawParameterValue("dry_wet");
    leftMeterValue = realtimeProperties.find("left_meter");
    rightMeterValue = realtimeProperties.find("right_meter");
}

KorvaneAudioProcessor::~KorvaneAudioProcessor() = default;

void KorvaneAudioProcessor::prepareToPlay(double hostRate, int samplesPerBlock)
{
    // A rate that is no positive number gives no defined chip-sample count per block (a
    // negative one overruns the chip buffers), and absurd ones would size the converters in
    // gigabytes: stay unprepared, so the input passes unchanged.
    if (!(hostRate >= lowestHostRate && hostRate <= highestHostRate))
    {
        engine.filter.reset();
        engine.outputRight.reset();
        engine.outputLeft.reset();
        engine.inputRight.reset();
        engine.inputLeft.reset();
        setLatencySamples(0);
        return;
    }

    // Longer blocks than this are still processed whole, in passes; only the sizing stops here.
    const int preparedBlock = juce::jlimit(1, largestPreparedBlock, samplesPerBlock);
    sampleRate = (float) hostRate;
    engine.inputLeft = std::make_unique<Resampler>(hostRate, engine.chipRate, preparedBlock);
    engine.inputRight = std::make_unique<Resampler>(hostRate, engine.chipRate, preparedBlock);
    engine.outputLeft = std::make_unique<Resampler>(engine.chipRate, hostRate, preparedBlock);
    engine.outputRight = std::make_unique<Resampler>(engine.chipRate, hostRate, preparedBlock);
    engine.chipSampleSurplus = 0.0;
    meterFallRate = 0.75f;

    engine.filter = std::make_unique<KORVANE::WetFilter>(2 * preparedBlock);
    engine.setFilterCutoff(legacyCutoff);

    // A pass takes at most ceil(x) + 1 chip samples for x = pass * chip rate / host rate.
    const double chipPerHost = engine.chipRate / hostRate;
    const int fitsBuffers = (int) std::floor((KORVANE::bufferLength - 2) / chipPerHost);
    passLength = std::max(1, std::min(preparedBlock, fitsBuffers));

    const int latency = Resampler::latencySamples(hostRate, engine.chipRate);
    setLatencySamples(latency);
    bypassDelay.prepare(latency);
    bypassLeft.assign((size_t) passLength, 0.0f);
    bypassRight.assign((size_t) passLength, 0.0f);
}

void KorvaneAudioProcessor::readParameters()
{
    if (prescalerValue != nullptr)
    {
        const float v = prescalerValue->load();
        const float scaled = v * 31.0f + 1.0f;
        if (scaled >= 1.0f && scaled < 33.0f) // also refuses NaN
            prescaler = (std::int32_t) scaled;
    }

    const bool crystalClear = filteringValue != nullptr && filteringValue->load() == 1.0f;
    engine.setFilterCutoff(crystalClear ? crystalClearCutoff : legacyCutoff);

    if (monoValue != nullptr)
        mono = monoValue->load() == 1.0f;

    if (dryWetValue != nullptr)
    {
        const float v = dryWetValue->load();
        dryWet = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : (std::isnan(v) ? dryWet : v));
    }

    const auto* bypassSwitch = getBypassParameter();
    bypassed = bypassSwitch != nullptr && bypassSwitch->getValue() >= 0.5f;
}

void KorvaneAudioProcessor::updateMeters(const float* left, const float* right, int numSamples)
{
    const float fall = (float) numSamples * (meterFallRate / sampleRate);
    meterLeft = std::max(0.0f, meterLeft - fall);
    meterRight = std::max(0.0f, meterRight - fall);
    for (int i = 0; i < numSamples; ++i)
    {
        meterLeft = std::max(meterLeft, std::abs(left[i]));
        meterRight = std::max(meterRight, std::abs(right[i]));
    }
    meterLeft = std::min(meterLeft, 1.0f);
    meterRight = std::min(meterRight, 1.0f);
    if (mono)
        meterLeft = meterRight = 0.5f * meterLeft + 0.5f * meterRight;
}

void KorvaneAudioProcessor::processPass(float* left, float* right, int numSamples)
{
    auto& e = engine;
    // The delay runs all the time, so that switching bypass never starts from stale audio.
    bypassDelay.process(left, right, bypassLeft.data(), bypassRight.data(), numSamples);

    const double exact = (double) numSamples / e.outputLeft->factor;
    const double taken = e.chipSampleSurplus < 1.0 ? std::ceil(exact) : std::floor(exact);
    const auto n = (unsigned int) taken;

    e.inputLeft->Feed(left, (unsigned int) numSamples);
    e.inputRight->Feed(right, (unsigned int) numSamples);
    e.inputLeft->Pull(e.dryLeft.data(), n);
    e.inputRight->Pull(e.dryRight.data(), n);

    for (unsigned int k = 0; k < n; ++k)
    {
        if (e.holdCounter == 0)
        {
            if (mono)
                e.heldLeft = e.heldRight = (float) (0.5 * (double) e.dryLeft[k] + 0.5 * (double) e.dryRight[k]);
            else
            {
                e.heldLeft = e.dryLeft[k];
                e.heldRight = e.dryRight[k];
            }
        }
        e.wetLeft[k] = dac.level(DacConverter::code(e.heldLeft));
        e.wetRight[k] = dac.level(DacConverter::code(e.heldRight));
        if (++e.holdCounter >= (std::uint32_t) prescaler)
            e.holdCounter = 0;
    }

    float* wet[] = { e.wetLeft.data(), e.wetRight.data() };
    e.filter->process((int) n, wet);

    const float dry = 1.0f - dryWet;
    for (unsigned int k = 0; k < n; ++k)
    {
        e.wetLeft[k] = dryWet * e.wetLeft[k] + dry * e.dryLeft[k];
        e.wetRight[k] = dryWet * e.wetRight[k] + dry * e.dryRight[k];
    }

    e.chipSampleSurplus = (taken - exact) + e.chipSampleSurplus;

    e.outputLeft->Feed(e.wetLeft.data(), n);
    e.outputRight->Feed(e.wetRight.data(), n);
    e.outputLeft->Pull(left, (unsigned long) numSamples);
    e.outputRight->Pull(right, (unsigned long) numSamples);

    // Bypassed, the input goes out delayed by exactly the latency the host compensates,
    // so the track stays aligned; the chip path keeps running underneath.
    if (bypassed)
    {
        std::copy_n(bypassLeft.data(), numSamples, left);
        if (right != left)
            std::copy_n(bypassRight.data(), numSamples, right);
    }
}

void KorvaneAudioProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals noDenormals;
    const int numSamples = buffer.getNumSamples();
    const int inputs = getTotalNumInputChannels();
    for (int channel = inputs; channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear(channel, 0, numSamples);

    // Nothing to do for empty blocks, and nothing can be done before the first prepare:
    // the input then passes unchanged.
    if (numSamples == 0 || engine.filter == nullptr || buffer.getNumChannels() == 0)
        return;

    readParameters();

    float* left = buffer.getWritePointer(0);
    float* right = inputs > 1 && buffer.getNumChannels() > 1 ? buffer.getWritePointer(1) : left;
    for (int i = 0; i < numSamples; ++i)
    {
        left[i] = sanitised(left[i]);
        right[i] = sanitised(right[i]);
    }

    updateMeters(left, right, numSamples);

    for (int start = 0; start < numSamples; start += passLength)
        processPass(left + start, right + start, std::min(passLength, numSamples - start));

    if (leftMeterValue != nullptr)
        leftMeterValue->store(meterLeft);
    if (rightMeterValue != nullptr)
        rightMeterValue->store(meterRight);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new KorvaneAudioProcessor();
}
