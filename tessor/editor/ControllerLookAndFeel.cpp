/*
 * Resolves each font the look-and-feel is asked for by passing its name, style and height to the
 * script hook, then handing the answer to resolveTypeface.
 */
#include "ControllerLookAndFeel.h"

#include "TypefaceFallback.h"

ControllerLookAndFeel::ControllerLookAndFeel(AssetsManager* assetsManager) : assets(assetsManager) {}

juce::Typeface::Ptr ControllerLookAndFeel::getTypefaceForFont(const juce::Font& font)
{
    const auto fileName = hooks.handle<juce::String>("getTypefaceForFont", font.getTypefaceName(),
                                                     font.getTypefaceStyle(), font.getHeight());
    return resolveTypeface(assets, fileName, font);
}
