/*
 * Holds the two panel designs as plain data. Each factory returns a prefix, the panel size in
 * 72-dpi units and the strips with their frame counts and widget rectangles. boundsOf finds a
 * strip by its name stem so painters can place legends beside it. The names also serve as
 * file-name stems, so they must match exactly.
 */
#include "DesignLayout.h"

juce::Rectangle<float> DesignLayout::boundsOf(const juce::String& name) const
{
    // Linear search: the first strip with the name wins. An unknown name trips the debug assertion
    // and yields an empty rectangle at the origin.
    for (const auto& strip : strips)
        if (strip.name == name)
            return strip.bounds.toFloat();
    jassertfalse;
    return {};
}

DesignLayout DesignLayout::box()
{
    return { "AP_", 250, 438,
             {
                 { "dac_prescaler_63frames", StripKind::knob, 63, { 69, 118, 140, 139 } },
                 { "output_filtering_2frames", StripKind::filterSwitch, 2, { 12, 357, 48, 78 } },
                 { "dry_wet_63frames", StripKind::knob, 63, { 179, 358, 69, 78 } },
                 { "input_meter_left_10frames", StripKind::meterLeft, 10, { 5, 265, 96, 58 } },
                 { "input_meter_right_10frames", StripKind::meterRight, 10, { 150, 265, 96, 58 } },
                 { "settings_2frames", StripKind::settingsButton, 2, { 107, 395, 36, 36 } },
                 { "mono_2frames", StripKind::monoLatch, 2, { 102, 271, 48, 46 } },
             } };
}

DesignLayout DesignLayout::rack()
{
    return { "APR_", 754, 69,
             {
                 { "dac_prescaler_63frames", StripKind::knob, 63, { 400, 9, 55, 58 } },
                 { "output_filtering_2frames", StripKind::filterSwitch, 2, { 573, 23, 22, 46 } },
                 { "input_meter_left_10frames", StripKind::meterLeft, 10, { 244, 16, 74, 39 } },
                 { "input_meter_right_10frames", StripKind::meterRight, 10, { 485, 16, 74, 39 } },
                 { "dry_wet_63frames", StripKind::knob, 63, { 683, 23, 44, 46 } },
                 { "mono_2frames", StripKind::monoLatch, 2, { 203, 17, 30, 37 } },
                 { "settings_2frames", StripKind::settingsButton, 2, { 34, 23, 22, 26 } },
             } };
}
