#pragma once

#include <juce_core/juce_core.h>
#include <vector>

namespace testhost
{
// One class of a VST3 module's factory, as the SDK's IPluginFactory2/3 describe it.
struct FactoryClass
{
    juce::String classId; // the 16 bytes of the class ID as 32 upper-case hex digits
    juce::String category;
    juce::String name;
    juce::String subCategories;
    juce::String vendor;
    juce::String version;
    juce::String sdkVersion;
    int cardinality = 0;
    bool hasExtendedInfo = false; // false when only the plain IPluginFactory answered
};

struct FactoryInfo
{
    bool loaded = false;
    juce::String error;
    juce::String vendor;
    juce::String url;
    juce::String email;
    std::vector<FactoryClass> classes;

    const FactoryClass* findCategory(const juce::String& category) const;
};

// Opens the module inside a bundle (entry, factory, exit) and copies out its factory's info.
FactoryInfo readFactoryInfo(const juce::String& bundlePath);

// The module inside a Linux VST3 bundle for this machine.
juce::File moduleFileOf(const juce::String& bundlePath);
} // namespace testhost
