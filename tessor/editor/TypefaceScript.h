#pragma once

#include <juce_core/juce_core.h>

// The built-in typeface script: defines getTypefaceForFont(typefaceName, typefaceStyle, height),
// which answers the font file for a font. The look-and-feel's state runs it, and only that state.
namespace TypefaceScript
{
const juce::String& text();
}
