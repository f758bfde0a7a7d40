#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Makes a look-and-feel the desktop default for one scope. JUCE resolves fonts only through the
// desktop default and caches typefaces process-wide: without both steps a case would see an
// earlier test's typeface and pass vacuously. Both are put back afterwards.
class AsDesktopDefault
{
public:
    explicit AsDesktopDefault(juce::LookAndFeel& lookAndFeel)
        : previous(&juce::Desktop::getInstance().getDefaultLookAndFeel())
    {
        juce::Desktop::getInstance().setDefaultLookAndFeel(&lookAndFeel);
        juce::Typeface::clearTypefaceCache();
    }

    ~AsDesktopDefault()
    {
        juce::Desktop::getInstance().setDefaultLookAndFeel(previous);
        juce::Typeface::clearTypefaceCache();
    }

    AsDesktopDefault(const AsDesktopDefault&) = delete;
    AsDesktopDefault& operator=(const AsDesktopDefault&) = delete;

private:
    juce::LookAndFeel* previous;
};
