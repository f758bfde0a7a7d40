/*
 * Loads three weights of one typeface from font files in the assets folder and hands out fonts at
 * a requested height. Each weight has its own fixed extra kerning. A file that cannot be read
 * leaves its typeface null, and isComplete lets the caller detect this before any artwork is
 * drawn.
 */
#include "ArtFonts.h"

ArtFonts::ArtFonts(const juce::File& assetsFolder)
    : black(load(assetsFolder.getChildFile("RobotoBlack.ttf"))),
      bold(load(assetsFolder.getChildFile("RobotoBold.ttf"))),
      medium(load(assetsFolder.getChildFile("RobotoMedium.ttf")))
{
}

bool ArtFonts::isComplete() const
{
    // All three weights are required; one missing file makes this false.
    return black != nullptr && bold != nullptr && medium != nullptr;
}

// Extra kerning grows with weight: 0.14 here, 0.10 for label and 0.06 for small.
juce::Font ArtFonts::brand(float height) const { return make(black, height, 0.14f); }
juce::Font ArtFonts::label(float height) const { return make(bold, height, 0.10f); }
juce::Font ArtFonts::small(float height) const { return make(medium, height, 0.06f); }

juce::Typeface::Ptr ArtFonts::load(const juce::File& file)
{
    juce::MemoryBlock data;
    // An empty file is treated like an unreadable one, and neither is handed to the typeface
    // loader.
    if (! file.loadFileAsData(data) || data.getSize() == 0)
        return nullptr;
    return juce::Typeface::createSystemTypefaceFor(data.getData(), data.getSize());
}

juce::Font ArtFonts::make(const juce::Typeface::Ptr& face, float height, float kerning)
{
    juce::Font font(face);
    font.setHeight(height);
    font.setExtraKerningFactor(kerning);
    return font;
}
