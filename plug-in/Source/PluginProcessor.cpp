#include "PluginProcessor.h"
#include <BinaryData.h>

AssetsManager KorvaneAudioProcessor::assetsManager(juce::File(KORVANE_PROCESSOR_HEADER).getChildFile("../../../assets"),
                                                   BinaryData::getNamedResource);

KorvaneAudioProcessor::KorvaneAudioProcessor() : Motherboard(&assetsManager, "machine.xml") {}

KorvaneAudioProcessor::~KorvaneAudioProcessor() = default;

void KorvaneAudioProcessor::prepareToPlay(double, int) {}

void KorvaneAudioProcessor::processBlock(juce::AudioBuffer<float>&, juce::MidiBuffer&) {}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new KorvaneAudioProcessor();
}
