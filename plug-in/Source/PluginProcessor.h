#pragma once

#include "Motherboard.h"

// The effect: an 8-bit converter of an old sound chip. (Signal path lands separately;
// until then audio passes through unchanged.)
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

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KorvaneAudioProcessor)
};
