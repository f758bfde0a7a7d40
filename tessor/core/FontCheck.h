#pragma once

#include <cstddef>

// Whether font bytes are safe to hand to juce::Typeface::createSystemTypefaceFor. JUCE opens
// them with FreeType and trusts the result: bytes FreeType cannot open leave it a null face,
// a face without charmaps makes it read charmaps[0], and equal ascender and descender make
// every metric a division by zero. Only bytes clear of all three pass.
class FontCheck
{
public:
    static bool isUsable(const void* data, std::size_t size);
};
