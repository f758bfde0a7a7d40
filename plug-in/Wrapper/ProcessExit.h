#pragma once

namespace Vst3Wrapper
{
// Whether the process has begun running its exit handlers. A host may hold the module's objects
// in static objects of its own and let go of them while exiting; JUCE and the module keep much
// in function-local statics, which are destroyed before such a host's (they were made later),
// so from then on the module's objects must reach none of them, and the module stays loaded.
//
// JUCE makes its statics on first use: when its first component or controller is made and when
// its first view is attached. A handler that atexit() runs before those statics are destroyed
// must be registered after they were made, so one is registered after each of these moments,
// once per kind: later instances and views find the statics already made, and a host's static
// that holds the module's objects was made before it got them.
class ProcessExit final
{
public:
    enum class Moment
    {
        instanceMade,
        viewAttached,
    };

    // Call right after `moment`: the first call of each kind registers the exit handler.
    static void watchAfter(Moment moment);
    static bool hasBegun();

    // The module's objects a host holds. Its exit handlers also run when a host unloads the
    // module; only while some are alive (as in a process exit) is the module kept loaded.
    static void objectMade();
    static void objectGone();
};
} // namespace Vst3Wrapper
