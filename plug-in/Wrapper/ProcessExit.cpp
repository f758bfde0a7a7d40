#include "ProcessExit.h"
#include <atomic>
#include <cstdlib>
#include <dlfcn.h>

namespace Vst3Wrapper
{
namespace
{
// Trivially destructible: valid for as long as the module's code runs, also during exit.
std::atomic<bool> exiting { false };
std::atomic<bool> watched[2] {};
std::atomic<int> objectsAlive { 0 };

void markExiting()
{
    exiting = true;
    // The objects kept from now on still own JUCE's threads, which run this module's code until
    // the process ends: a host that unloads the module while exiting must not unmap it.
    if (objectsAlive == 0)
        return;
    Dl_info module {};
    if (dladdr(reinterpret_cast<void*>(&markExiting), &module) != 0 && module.dli_fname != nullptr)
        dlopen(module.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}
} // namespace

void ProcessExit::watchAfter(Moment moment)
{
    if (!watched[static_cast<int>(moment)].exchange(true))
        std::atexit(&markExiting);
}

bool ProcessExit::hasBegun()
{
    return exiting;
}

void ProcessExit::objectMade()
{
    ++objectsAlive;
}

void ProcessExit::objectGone()
{
    --objectsAlive;
}
} // namespace Vst3Wrapper
