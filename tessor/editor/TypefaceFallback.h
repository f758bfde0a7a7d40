#pragma once

#include "AssetsManager.h"

#include <juce_graphics/juce_graphics.h>

// JUCE dereferences whatever typeface a look-and-feel answers, so a look-and-feel must never
// answer null. The typeface of the named font file; failing that the embedded
// "RobotoRegular.ttf"; failing that too (no assets manager, or none of its fonts loads) the
// framework's own typeface for the font, as LookAndFeel_V4 answers it.
juce::Typeface::Ptr resolveTypeface(AssetsManager* assets, const juce::String& fileName, const juce::Font& font);
