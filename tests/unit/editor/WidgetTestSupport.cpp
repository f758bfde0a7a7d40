/*
 * Helpers for the widget tests: a temporary assets folder with an AssetsManager bound to it,
 * value-tree nodes built from attribute lists, a component's resolved colour as ARGB, and a Lua
 * global read back as text.
 */
#include "WidgetTestSupport.h"

#include "LuaState.h"

namespace widgettest
{
// This relies on folder being declared before assets, since members are built in declaration
// order.
StripAssets::StripAssets() : assets(folder.path(), nullptr) {}

void StripAssets::addStrip(const juce::String& fileName, int width, int frameHeight, int frames, int spareRows) const
{
    testsupport::writeStrip(folder, fileName, width, frameHeight, frames, spareRows);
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
    // Two values are popped: the one lua_getglobal pushed and the string luaL_tolstring pushed.
    // The text is copied into a juce::String before the pop.
    lua_pop(L, 2);
    return text;
}
} // namespace widgettest
