#pragma once

#include "ProcessExit.h"

namespace Vst3Wrapper
{
// Where the module's objects that a host lets go of while the process exits stay: freeing them
// would reach JUCE's statics, already destroyed by then. Kept on purpose (the process is ending)
// and reachable from a place never destroyed, so a leak checker finds nothing lost.
class KeptAtExit final
{
public:
    // The last reference to `object` is gone: deletes it, or keeps it once the process exits.
    template <typename Object>
    static void letGo(Object* object)
    {
        if (ProcessExit::hasBegun())
            keep(object);
        else
        {
            delete object;
            ProcessExit::objectGone();
        }
    }

private:
    static void keep(const void* object);
};
} // namespace Vst3Wrapper
