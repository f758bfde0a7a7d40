#include "WidgetTestSupport.h"

#include "LuaState.h"

namespace widgettest
{
juce::Colour frameColour(int k)
{
    return juce::Colour(static_cast<juce::uint8>(k), static_cast<juce::uint8>(255 - k), static_cast<juce::uint8>(0x80));
}

juce::Image makeStrip(int width, int frameHeight, int frames)
{
    juce::Image strip(juce::Image::ARGB, width, frameHeight * frames, false);
    for (int k = 0; k < frames; ++k)
        strip.clear({ 0, k * frameHeight, width, frameHeight }, frameColour(k));
    return strip;
}

StripAssets::StripAssets() : assets(folder.path(), nullptr) {}

void StripAssets::addStrip(const juce::String& fileName, int width, int frameHeight, int frames) const
{
    juce::MemoryOutputStream png;
    juce::PNGImageFormat().writeImageToStream(makeStrip(width, frameHeight, frames), png);
    folder.write(fileName, png.getMemoryBlock());
}

void StripAssets::addFile(const juce::String& fileName, const juce::String& contents) const
{
    folder.write(fileName, contents);
}

juce::ValueTree makeNode(const juce::Identifier& type, Attributes attributes)
{
    juce::ValueTree node(type);
    for (const auto& [name, value] : attributes)
        node.setProperty(name, juce::String::fromUTF8(value), nullptr);
    return node;
}

juce::uint32 colourOf(const juce::Component& component, int colourId)
{
    return component.findColour(colourId).getARGB();
}

juce::String globalText(LuaState& lua, const char* name)
{
    lua_State* L = lua.get();
    lua_getglobal(L, name);
    const juce::String text = luaL_tolstring(L, -1, nullptr);
    lua_pop(L, 2);
    return text;
}
} // namespace widgettest
