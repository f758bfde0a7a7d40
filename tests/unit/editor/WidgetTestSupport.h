#pragma once

#include "AssetsManager.h"
#include "StdoutCapture.h"
#include "TempFolder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>
#include <utility>

class LuaState;

namespace widgettest
{
// Frame k of every generated strip is one solid colour whose red channel is k, so a pixel
// names the frame it came from.
juce::Colour frameColour(int k);

// A strip of `frames` frames stacked vertically, each `width` by `frameHeight`.
juce::Image makeStrip(int width, int frameHeight, int frames);

// An assets folder of generated files and a manager that reads only that folder.
class StripAssets
{
public:
    StripAssets();

    void addStrip(const juce::String& fileName, int width, int frameHeight, int frames) const;
    void addFile(const juce::String& fileName, const juce::String& contents) const;

    testsupport::TempFolder folder;
    AssetsManager assets;
};

// Sets the asset density for one scope; it is process-wide, so it is always put back.
class ScopedDensity
{
public:
    ScopedDensity(AssetsManager& manager, int dpi) : assets(manager), saved(manager.density) { assets.density = dpi; }
    ~ScopedDensity() { assets.density = saved; }
    ScopedDensity(const ScopedDensity&) = delete;
    ScopedDensity& operator=(const ScopedDensity&) = delete;

private:
    AssetsManager& assets;
    int saved;
};

using Attributes = std::initializer_list<std::pair<const char*, const char*>>;

// A node of the given element type with the attributes in the given order.
juce::ValueTree makeNode(const juce::Identifier& type, Attributes attributes);

// A colour as the component finds it: its own, else its look-and-feel's, as ARGB.
juce::uint32 colourOf(const juce::Component& component, int colourId);

// The global `name` of a Lua state as text ("nil" when unset), through Lua's tostring.
juce::String globalText(LuaState& lua, const char* name);
} // namespace widgettest
