#pragma once

#include <vector>
#include <juce_graphics/juce_graphics.h>

// Where each strip's widget sits on its panel, in 72-dpi pixels, for the two shipped designs.
// The sizes are the widget sizes of the machine document, fractions dropped.
enum class StripKind
{
    knob,
    filterSwitch,
    meterLeft,
    meterRight,
    monoLatch,
    settingsButton
};

struct StripLayout
{
    juce::String name; // file-name stem, e.g. "dac_prescaler_63frames"
    StripKind kind;
    int frames;
    juce::Rectangle<int> bounds;
};

struct DesignLayout
{
    juce::String prefix; // "AP_" or "APR_"
    int width;
    int height;
    std::vector<StripLayout> strips;

    juce::Rectangle<float> boundsOf(const juce::String& name) const;

    static DesignLayout box();
    static DesignLayout rack();
};
