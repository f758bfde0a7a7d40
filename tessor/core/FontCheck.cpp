#include "FontCheck.h"

#include <ft2build.h>
#include FT_FREETYPE_H

bool FontCheck::isUsable(const void* data, std::size_t size)
{
    if (data == nullptr || size == 0)
        return false;

    // A library of our own: JUCE's is private to it, and fonts are checked rarely (once per
    // typeface name and style while JUCE's typeface cache holds it).
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return false;

    bool usable = false;
    FT_Face face = nullptr;
    // Face 0, as JUCE opens it.
    if (FT_New_Memory_Face(library, static_cast<const FT_Byte*>(data), (FT_Long) size, 0, &face) == 0)
    {
        usable = face->num_charmaps > 0 && face->charmaps != nullptr && face->ascender != face->descender;
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return usable;
}
