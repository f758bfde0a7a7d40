#include "TypefaceFallback.h"

juce::Typeface::Ptr resolveTypeface(AssetsManager* assets, const juce::String& fileName, const juce::Font& font)
{
    if (assets != nullptr)
    {
        if (auto typeface = assets->getTypeface(fileName))
            return typeface;
        if (auto typeface = assets->getTypeface("RobotoRegular.ttf"))
            return typeface;
    }
    // LookAndFeel_V4 answers this for every font while no default sans-serif typeface is set,
    // which the system's look-and-feels never do; calling the static keeps the caller's own
    // override out of the way.
    return juce::Font::getDefaultTypefaceForFont(font);
}
