/*
 * Loads a VST3 module's library, calls its ModuleEntry with the native handle and takes its
 * factory, recording in error the step that failed.
 */
#include "SdkModule.h"
#include "FactoryInfo.h"

namespace testhost
{
using namespace Steinberg;

SdkModule::SdkModule(const juce::String& bundlePath)
{
    const auto module = moduleFileOf(bundlePath).getFullPathName();
    if (!library.open(module))
    {
        error = "cannot open " + module;
        return;
    }
    auto entry = reinterpret_cast<bool (*)(void*)>(library.getFunction("ModuleEntry"));
    auto getFactory = reinterpret_cast<IPluginFactory* (*) ()>(library.getFunction("GetPluginFactory"));
    auto exit = reinterpret_cast<bool (*)()>(library.getFunction("ModuleExit"));
    // All three exports are checked before ModuleEntry runs, so any module whose entry succeeded
    // has a ModuleExit to pair it.
    if (entry == nullptr || getFactory == nullptr || exit == nullptr || !entry(library.getNativeHandle()))
    {
        error = "the module has no VST3 entry or refused ModuleEntry";
        return;
    }
    // Set only after a successful entry, so the destructor calls ModuleExit only then, and after
    // releasing the factory.
    exitModule = exit;
    factory = getFactory();
    if (factory == nullptr)
        error = "the module gave no factory";
}

SdkModule::~SdkModule()
{
    if (factory != nullptr)
        factory->release();
    if (exitModule != nullptr)
        exitModule();
}
} // namespace testhost
