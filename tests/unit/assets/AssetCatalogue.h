#pragma once

#include <vector>
#include <juce_core/juce_core.h>

// The assets the plug-in embeds, as the shipped designs and the typeface script name them.
namespace assetstest
{
struct Asset
{
    juce::String name; // file name in assets/
    juce::String id;   // resource id in BinaryData
};

struct Strip
{
    juce::String prefix; // "AP_" or "APR_"
    juce::String stem;   // e.g. "dac_prescaler_63frames" or "Panel"
    int frames;
    int width;  // one frame at 72 dpi: the widget's size in its design
    int height;

    juce::String plainName() const { return prefix + stem + ".png"; }
    juce::String nameAt(int dpi) const { return prefix + stem + "_" + juce::String(dpi) + "dpi.png"; }
};

const std::vector<Strip>& strips();
const std::vector<juce::String>& fontFiles();
const std::vector<juce::String>& monospacedFontFiles();
// All 55: machine document, fonts, strips at both densities, icon, tile and licence text.
std::vector<Asset> allAssets();
} // namespace assetstest
