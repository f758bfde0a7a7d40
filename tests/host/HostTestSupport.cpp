/*
 * Keeps one test host in a function-local static, created on first use and shared by every caller
 * until released, and makes plug-in instances from it.
 */
#include "HostTestSupport.h"

namespace
{
std::unique_ptr<testhost::PluginHost>& hostSlot()
{
    static std::unique_ptr<testhost::PluginHost> host;
    return host;
}
} // namespace

testhost::PluginHost& korvaneHost()
{
    auto& host = hostSlot();
    if (host == nullptr)
        host = std::make_unique<testhost::PluginHost>(KORVANE_VST3_PATH);
    return *host;
}

void releaseKorvaneHost()
{
    // After this, the next korvaneHost call loads the bundle again.
    hostSlot().reset();
}

std::unique_ptr<juce::AudioPluginInstance> makeKorvane(double sampleRate, int maximumBlockSize)
{
    juce::String error;
    auto instance = korvaneHost().createInstance(sampleRate, maximumBlockSize, error);
    if (instance == nullptr)
        ADD_FAILURE() << "cannot create an instance of " << KORVANE_VST3_PATH << ": " << error;
    return instance;
}
