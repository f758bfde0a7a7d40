#pragma once

#include <juce_core/juce_core.h>

// Opens web and mail addresses in the user's browser or mail program through xdg-open, started
// with an argument list: no shell sees the text, and the text reaches xdg-open byte for byte
// ("+" stays "+"). Anything but an http, https or mailto address is refused.
class UrlLauncher
{
public:
    UrlLauncher() = default;
    ~UrlLauncher();
    UrlLauncher(const UrlLauncher&) = delete;
    UrlLauncher& operator=(const UrlLauncher&) = delete;

    // Starts the launch and returns without waiting for it; false when refused or not started.
    bool open(const juce::String& url);

    static bool isLaunchable(const juce::String& url);

private:
    // Reaps launches that have ended, so none is left behind as a zombie.
    void forgetFinished();

    juce::OwnedArray<juce::ChildProcess> launches;
};
