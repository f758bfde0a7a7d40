#include "ProcessExit.h"
#include <atomic>
#include <cstdlib>

namespace Vst3Wrapper
{
namespace
{
// Trivially destructible: valid for as long as the module's code runs, also during exit.
std::atomic<bool> exiting { false };
std::atomic<bool> watched[2] {};

void markExiting()
{
    exiting = true;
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
} // namespace Vst3Wrapper
