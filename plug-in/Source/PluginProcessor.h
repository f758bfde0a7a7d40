#pragma once

#include "DacConverter.h"
#include "KorvaneEngine.h"
#include "LatencyDelay.h"
#include "Motherboard.h"

// The effect: the input as played through the 8-bit converter of an old sound chip.
class KorvaneAudioProcessor : public Motherboard
{
public:
    KorvaneAudioProcessor();
    ~KorvaneAudioProcessor() override;

    void prepareToPlay(double sampleRate, int samplesPerBlock) override;
    void releaseResources() override {}
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using Motherboard::processBlock;

    // The one assets manager of the process; its folder is the source tree's assets/.
    static AssetsManager assetsManager;

    // Host samples per pass through the chip-rate path: passes fit the chip buffers and
    // the converters' sizing.
    int largestPass() const noexcept { return passLength; }

private:
    void readParameters();
    void updateMeters(const float* left, const float* right, int numSamples);
    void processPass(float* left, float* right, int numSamples);

public:
    KORVANE engine;
    float sampleRate = 0.0f;
    std::int32_t prescaler = 1;
    float meterLeft = 0.0f;
    float meterRight = 0.0f;
    float meterFallRate = 0.75f;
    float dryWet = 1.0f;
    bool mono = false;

private:
    DacConverter dac;
    LatencyDelay bypassDelay;
    std::vector<float> bypassLeft, bypassRight;
    bool bypassed = false;
    int passLength = 0;
    std::atomic<float>* prescalerValue = nullptr;
    std::atomic<float>* filteringValue = nullptr;
    std::atomic<float>* monoValue = nullptr;
    std::atomic<float>* dryWetValue = nullptr;
    std::atomic<float>* leftMeterValue = nullptr;
    std::atomic<float>* rightMeterValue = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KorvaneAudioProcessor)
};
