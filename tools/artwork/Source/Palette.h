/*
 * Defines the shared named colours as ARGB constants. Painters use the Top/Bottom and Light/Dark
 * pairs as gradient ends and bevel edges, and the meter picks the LED colours by segment position.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

// One dark, warm hardware palette shared by every piece of artwork.
namespace palette
{
// Because the colours are inline const, each has one definition across every file that includes
// this header.
inline const juce::Colour panelTop { 0xff2b2d31 };
inline const juce::Colour panelBottom { 0xff1b1c1f };
inline const juce::Colour bevelLight { 0xff45484e };
inline const juce::Colour bevelDark { 0xff0b0c0d };
inline const juce::Colour engraveDark { 0xff111214 };
inline const juce::Colour engraveLight { 0xff3a3d42 };
inline const juce::Colour legend { 0xffdcd5c2 };
inline const juce::Colour legendDim { 0xff8f8a7e };
inline const juce::Colour accent { 0xffff8a2a };
inline const juce::Colour accentDim { 0xff4a2c14 };
inline const juce::Colour capTop { 0xff50545b };
inline const juce::Colour capBottom { 0xff26292d };
inline const juce::Colour skirtTop { 0xff1d1e21 };
inline const juce::Colour skirtBottom { 0xff0d0e0f };
inline const juce::Colour knurl { 0xff34373c };
inline const juce::Colour metalLight { 0xffe4e6e9 };
inline const juce::Colour metalDark { 0xff6f737a };
inline const juce::Colour window { 0xff090a0b };
inline const juce::Colour ledGreen { 0xff46e07a };
inline const juce::Colour ledAmber { 0xffffb02e };
inline const juce::Colour ledRed { 0xffff4232 };
} // namespace palette
