#pragma once

#include <juce_core/juce_core.h>

// Opens web and mail addresses in the user's browser or mail program as JUCE's
// URL::launchInDefaultBrowser does on Linux, without its shell: the address launched is the
// text of a juce::URL built from the given one (query values escaped afresh, so "/" and "=" in
// a value travel as %2F and %3D and "%2B" stays "%2B"), handed as the only argument to
// xdg-open, or, where that is missing, to the first present of JUCE's further browsers.
// Anything but an http, https or mailto address, and text with control characters, is refused.
class UrlLauncher
{
public:
    // Starts the launch and returns without waiting for it; false when refused or not started.
    static bool open(const juce::String& url);

    static bool isLaunchable(const juce::String& url);

    // The text launched for an address.
    static juce::String addressFor(const juce::String& url);

    // The programs tried, in JUCE's order.
    static juce::StringArray browsers();
};
