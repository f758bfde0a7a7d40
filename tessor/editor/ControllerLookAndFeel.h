#pragma once

#include "AssetsManager.h"
#include "Lua.h"
#include "ScriptHooks.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's look-and-feel: every typeface comes from the embedded fonts, chosen by the
// typeface script that runs in this object's own state. The editor runs that script right
// after construction and makes the object the desktop default.
class ControllerLookAndFeel : public juce::LookAndFeel_V4, public Lua
{
public:
    explicit ControllerLookAndFeel(AssetsManager* assetsManager);

    // Asks the script's getTypefaceForFont for the font's file. Never null: a failing script or
    // an answer naming no font falls back as resolveTypeface does.
    juce::Typeface::Ptr getTypefaceForFont(const juce::Font& font) override;

    AssetsManager* assets;

private:
    // The typeface script runs under the editor's budget like every editor script.
    ScriptHooks hooks { luaState };
};
