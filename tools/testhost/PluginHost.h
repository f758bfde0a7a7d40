#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <memory>

namespace testhost
{
// Loads a VST3 bundle by path through JUCE's VST3 hosting, as a DAW would, and makes
// instances of the plug-in it finds there.
class PluginHost
{
public:
    explicit PluginHost(const juce::String& bundlePath);

    bool isLoaded() const { return !descriptions.isEmpty(); }
    const juce::String& getBundlePath() const { return bundlePath; }

    // What the host's scan read from the module's factory (the first plug-in class).
    const juce::PluginDescription& getDescription() const;
    int getNumPluginClasses() const { return descriptions.size(); }

    // A fresh instance in the buses layout the plug-in declares, prepared for the rate and the largest block.
    // Null, with the reason in `error`, when the module refuses.
    std::unique_ptr<juce::AudioPluginInstance> createInstance(double sampleRate, int maximumBlockSize,
                                                              juce::String& error) const;

    // Prepares an instance as a DAW would, then runs the message loop until the host has heard
    // the latency the plug-in reports: the plug-in announces it from its own message thread, so
    // under load it can take longer than a moment to arrive.
    static void prepare(juce::AudioPluginInstance& instance, double sampleRate, int maximumBlockSize);

    // Runs the message loop for a moment, as a DAW's would between calls: restarts the plug-in
    // asks for (a new latency, say) arrive asynchronously on the message thread.
    static void deliverPendingMessages(int milliseconds = 20);

private:
    juce::String bundlePath;
    juce::AudioPluginFormatManager formats;
    juce::OwnedArray<juce::PluginDescription> descriptions;
};
} // namespace testhost
