/*
 * Checks an address, rebuilds it through juce::URL and hands it with the candidate programs to
 * DetachedProcess. open refuses before anything starts if either the given text or the rebuilt
 * address fails isLaunchable.
 */
#include "UrlLauncher.h"

#include "DetachedProcess.h"

namespace
{
bool hasControlCharacter(const juce::String& text)
{
    // Walks up to the string's terminator; C0 control characters and DEL both count.
    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
        if (*p < 0x20 || *p == 0x7f)
            return true;
    return false;
}
} // namespace

bool UrlLauncher::isLaunchable(const juce::String& url)
{
    const bool knownScheme = url.startsWithIgnoreCase("http://") || url.startsWithIgnoreCase("https://")
                             || url.startsWithIgnoreCase("mailto:");
    return knownScheme && !hasControlCharacter(url);
}

juce::String UrlLauncher::addressFor(const juce::String& url)
{
    return juce::URL(url).toString(true);
}

juce::StringArray UrlLauncher::browsers()
{
    return { "xdg-open",      "/etc/alternatives/x-www-browser", "firefox", "mozilla", "google-chrome",
             "chromium-browser", "opera",                           "konqueror" };
}

bool UrlLauncher::open(const juce::String& url)
{
    if (!isLaunchable(url))
        return false;
    const auto address = addressFor(url);
    // What is launched passes too: it starts with its scheme, so no program takes it for an option.
    if (!isLaunchable(address))
        return false;
    return DetachedProcess::start(browsers(), address);
}
