/*
 * Scans a VST3 bundle with JUCE's VST3 format, then creates and prepares instances of the first
 * plug-in class found. Preparing sets the rate and block size and calls prepareToPlay. It then
 * pumps the message loop until JUCE's reported latency matches what the plug-in's IAudioProcessor
 * says when asked directly.
 */
#include "PluginHost.h"
#include <pluginterfaces/vst/ivstaudioprocessor.h>

namespace testhost
{
PluginHost::PluginHost(const juce::String& path) : bundlePath(path)
{
    formats.addFormat(new juce::VST3PluginFormat());
    // The manager holds only the VST3 format added just above, so index 0 is that format; an empty
    // scan leaves descriptions empty and the host unloaded.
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

    // createPluginInstance fills error itself on failure, so it is passed on as it is.
    auto instance = formats.createPluginInstance(getDescription(), sampleRate, maximumBlockSize, error);
    if (instance == nullptr)
        return nullptr;

    prepare(*instance, sampleRate, maximumBlockSize);
    return instance;
}

namespace
{
struct ComponentFinder : juce::ExtensionsVisitor
{
    // Only a VST3 client sets the pointer; any other kind of instance leaves it null.
    void visitVST3Client(const VST3Client& client) override { component = client.getIComponentPtr(); }
    Steinberg::Vst::IComponent* component = nullptr;
};

// The latency the plug-in's audio processor reports right now, asked directly.
int latencyAskedDirectly(juce::AudioPluginInstance& instance)
{
    ComponentFinder finder;
    instance.getExtensions(finder);
    auto* component = finder.component;
    if (component == nullptr)
        return -1;
    Steinberg::Vst::IAudioProcessor* processor = nullptr;
    // The query adds a reference, which is released once the latency is read; -1 means no direct
    // answer, and prepare then skips its wait.
    if (component->queryInterface(Steinberg::Vst::IAudioProcessor::iid, (void**) &processor) != Steinberg::kResultOk
        || processor == nullptr)
        return -1;
    const auto latency = (int) processor->getLatencySamples();
    processor->release();
    return latency;
}
} // namespace

void PluginHost::prepare(juce::AudioPluginInstance& instance, double sampleRate, int maximumBlockSize)
{
    instance.setRateAndBufferSizeDetails(sampleRate, maximumBlockSize);
    instance.prepareToPlay(sampleRate, maximumBlockSize);
    deliverPendingMessages();
    const auto expected = latencyAskedDirectly(instance);
    // Waits up to 10000 ms in 10 ms slices, at most 1000 rounds; if the latencies never match,
    // prepare returns anyway after that bound.
    for (int waited = 0; expected >= 0 && instance.getLatencySamples() != expected && waited < 10000; waited += 10)
        deliverPendingMessages(10);
}
void PluginHost::deliverPendingMessages(int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}
} // namespace testhost
