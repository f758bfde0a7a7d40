#pragma once

#include "ArtFonts.h"
#include "DesignLayout.h"

// Writes every image asset: each design's strips and panel at 72 and 144 dpi, the icon and
// the background tile. Returns false at the first file it cannot write.
class ArtworkSet
{
public:
    ArtworkSet(const ArtFonts& fonts, juce::File outputFolder);

    bool writeAll();

private:
    bool writeDesign(const DesignLayout& layout, int scale);
    bool writeStrip(const DesignLayout& layout, const StripLayout& strip, int scale);
    bool writePanel(const DesignLayout& layout, int scale);
    bool write(const juce::Image& image, const juce::String& fileName);

    const ArtFonts& fonts;
    juce::File folder;
};
