#pragma once

#include <juce_core/juce_core.h>
#include <pluginterfaces/base/ipluginbase.h>

namespace testhost
{
// A VST3 module opened as a host built on the SDK's interfaces alone opens it: the library,
// ModuleEntry, then its factory; on destruction the factory is released and ModuleExit
// called when ModuleEntry succeeded.
class SdkModule
{
public:
    explicit SdkModule(const juce::String& bundlePath);
    ~SdkModule();
    SdkModule(const SdkModule&) = delete;
    SdkModule& operator=(const SdkModule&) = delete;

    // Null when the module could not be opened; getError says why.
    Steinberg::IPluginFactory* getFactory() const { return factory; }
    const juce::String& getError() const { return error; }

private:
    juce::String error;
    juce::DynamicLibrary library;
    bool (*exitModule)() = nullptr;
    Steinberg::IPluginFactory* factory = nullptr;
};
} // namespace testhost
