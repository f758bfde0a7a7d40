#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A slider of the root panel that shows a real-time value.
struct MeterBinding
{
    juce::Slider* slider = nullptr; // not owned: the widget belongs to its panel
    juce::String id;                // the real-time value's name, the widget's `value`
};
