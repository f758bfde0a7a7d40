#include "UrlLauncher.h"

namespace
{
// Characters a shell or a shell-script launcher could take for syntax; xdg-open itself is a
// script. A support address needs none of them ("?", "=", "&", "%" and "+" pass).
bool isRefusedCharacter(juce::juce_wchar c)
{
    return c < 0x20 || c == 0x7f || c == '$' || c == '`' || c == '"' || c == '\\' || c == '\'';
}
} // namespace

UrlLauncher::~UrlLauncher()
{
    forgetFinished();
}

bool UrlLauncher::isLaunchable(const juce::String& url)
{
    const bool knownScheme = url.startsWithIgnoreCase("http://") || url.startsWithIgnoreCase("https://")
                             || url.startsWithIgnoreCase("mailto:");
    if (!knownScheme)
        return false;
    for (auto p = url.getCharPointer(); !p.isEmpty(); ++p)
        if (isRefusedCharacter(*p))
            return false;
    return true;
}

bool UrlLauncher::open(const juce::String& url)
{
    forgetFinished();
    if (!isLaunchable(url))
        return false;

    // No stream flags: the child's output goes to /dev/null rather than into a pipe that closes
    // with this object, so it cannot die of SIGPIPE.
    auto process = std::make_unique<juce::ChildProcess>();
    if (!process->start(juce::StringArray { "xdg-open", url }, 0))
        return false;
    launches.add(process.release());
    return true;
}

void UrlLauncher::forgetFinished()
{
    for (int i = launches.size(); --i >= 0;)
        if (!launches.getUnchecked(i)->isRunning())
            launches.remove(i);
}
