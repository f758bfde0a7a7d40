#pragma once

#include "AssetsManager.h"
#include "Widget.h"
#include "StdoutCapture.h"
#include "Strips.h"
#include "TempFolder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>
#include <utility>

class LuaState;

namespace widgettest
{
// An assets folder of generated files and a manager that reads only that folder.
class StripAssets
{
public:
    StripAssets();

    // A strip of testsupport::frameColour frames (see testsupport::makeStrip).
    void addStrip(const juce::String& fileName, int width, int frameHeight, int frames, int spareRows = 0) const;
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

// The widget kinds re-send their node's properties once their class is complete, as
// ComponentBasedWidget does; this stands for them on the other four component types.
template <typename T>
class ResendingWidget : public Widget<T>
{
public:
    ResendingWidget(AssetsManager* manager, const juce::ValueTree& node)
        : Widget<T>(manager, node, nullptr, nullptr, "probe")
    {
        this->resendProperties();
    }
};

// A node of the given element type with the attributes in the given order.
juce::ValueTree makeNode(const juce::Identifier& type, Attributes attributes);

// A colour as the component finds it: its own, else its look-and-feel's, as ARGB.
juce::uint32 colourOf(const juce::Component& component, int colourId);

// The global `name` of a Lua state as text ("nil" when unset), through Lua's tostring.
juce::String globalText(LuaState& lua, const char* name);
} // namespace widgettest
