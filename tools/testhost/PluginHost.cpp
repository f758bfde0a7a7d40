#include "PluginHost.h"

namespace testhost
{
PluginHost::PluginHost(const juce::String& path) : bundlePath(path)
{
    formats.addFormat(new juce::VST3PluginFormat());
    if (auto* vst3 = formats.getFormat(0))
        vst3->findAllTypesForFile(descriptions, bundlePath);
}

const juce::PluginDescription& PluginHost::getDescription() const
{
    jassert(isLoaded());
    return *descriptions.getFirst();
}

std::unique_ptr<juce::AudioPluginInstance> PluginHost::createInstance(double sampleRate, int maximumBlockSize,
                                                                      juce::String& error) const
{
    if (!isLoaded())
    {
        error = "no plug-in found in " + bundlePath;
        return nullptr;
    }

    auto instance = formats.createPluginInstance(getDescription(), sampleRate, maximumBlockSize, error);
    if (instance == nullptr)
        return nullptr;

    instance->setRateAndBufferSizeDetails(sampleRate, maximumBlockSize);
    instance->prepareToPlay(sampleRate, maximumBlockSize);
    deliverPendingMessages();
    return instance;
}
void PluginHost::deliverPendingMessages(int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}
} // namespace testhost
