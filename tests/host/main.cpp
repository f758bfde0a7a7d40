#include "HostTestSupport.h"
#include "XDisplaySafety.h"
#include <juce_events/juce_events.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Crash checks run in a child that re-executes this binary, so the child starts clean
    // instead of inheriting a forked copy of the plug-in's threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");

    // No display is needed: no editor is opened. One that is present is made safe to share.
    testhost::makeXDisplaySafeForHosting();

    int result = 1;
    {
        juce::ScopedJuceInitialiser_GUI juceRuntime;
        result = RUN_ALL_TESTS();
        releaseKorvaneHost();
    }
    return result;
}
