#pragma once

#include <juce_graphics/juce_graphics.h>

// The typefaces the artwork is lettered with, loaded from the font assets themselves.
class ArtFonts
{
public:
    explicit ArtFonts(const juce::File& assetsFolder);

    bool isComplete() const;
    juce::Font brand(float height) const;
    juce::Font label(float height) const;
    juce::Font small(float height) const;

private:
    static juce::Typeface::Ptr load(const juce::File& file);
    static juce::Font make(const juce::Typeface::Ptr& face, float height, float kerning);

    juce::Typeface::Ptr black, bold, medium;
};
