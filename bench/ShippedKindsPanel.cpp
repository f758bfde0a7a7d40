/*
 * Builds the value tree of a benchmark panel: a root panel with its own image and paint script,
 * then image widgets for two strip prefixes and script-drawn text buttons and labels, all made
 * through one helper.
 */
#include "ShippedKindsPanel.h"

#include "IDs.h"

namespace
{
// Every widget gets the same position and size, given as strings including fractional ones;
// source, text and script are set only when non-null, and frames only together with the source.
juce::ValueTree child(const juce::Identifier& type, const char* name, const char* src, const char* frames,
                      const char* text, const char* lua)
{
    juce::ValueTree node(type);
    node.setProperty(IDs::Name, name, nullptr);
    node.setProperty(IDs::X, "12", nullptr);
    node.setProperty(IDs::Y, "40.5", nullptr);
    node.setProperty(IDs::Width, "69.5", nullptr);
    node.setProperty(IDs::Height, "78", nullptr);
    if (src != nullptr)
        node.setProperty(IDs::Src, src, nullptr).setProperty(IDs::Frames, frames, nullptr);
    if (text != nullptr)
        node.setProperty(IDs::Text, text, nullptr);
    if (lua != nullptr)
        node.setProperty(IDs::Lua, lua, nullptr);
    return node;
}
} // namespace

juce::ValueTree shippedKindsPanel()
{
    const char* click = "function onClick() setScaling(1.5) end";
    juce::ValueTree panel(IDs::Panel);
    panel.setProperty(IDs::Name, "root", nullptr).setProperty(IDs::Src, "AP_Panel.png", nullptr);
    panel.setProperty(IDs::Width, "250", nullptr).setProperty(IDs::Height, "438.5", nullptr);
    panel.setProperty(IDs::Lua, "function drawComponentBasedWidget(w, h) fillAll(0xd0000000) end", nullptr);

    // Each prefix adds the same five image widgets with its own strip names: 2 x 5 = 10 widgets,
    // plus 10 text buttons and 6 labels, makes 26 children.
    for (const auto* prefix : { "AP", "APR" })
    {
        const auto strip = [prefix](const char* rest) { return juce::String(prefix) + rest; };
        const auto knob = strip("_dac_prescaler_63frames.png"), fader = strip("_output_filtering_2frames.png"),
                   meter = strip("_input_meter_left_10frames.png"), toggle = strip("_mono_2frames.png"),
                   settings = strip("_settings_2frames.png");
        panel.appendChild(child(IDs::AnalogKnob, "dac_prescaler", knob.toRawUTF8(), "63", nullptr, nullptr), nullptr);
        panel.appendChild(child(IDs::SequenceFader, "output_filtering", fader.toRawUTF8(), "2", nullptr, nullptr), nullptr);
        panel.appendChild(child(IDs::SequenceMeter, "left_meter", meter.toRawUTF8(), "10", nullptr, nullptr), nullptr);
        panel.appendChild(child(IDs::ToggleButton, "mono", toggle.toRawUTF8(), "2", nullptr, nullptr), nullptr);
        panel.appendChild(child(IDs::MomentaryButton, "settings", settings.toRawUTF8(), "2", nullptr, click), nullptr);
    }
    for (const auto* text : { "CLOSE", "1x", "1.5x", "2x", "Box", "Rack", "OPEN SUPPORT PAGE", "CLOSE", "Box", "Rack" })
        panel.appendChild(child(IDs::TextButton, "button", nullptr, nullptr, text, click), nullptr);
    // Labels get an empty script string rather than null, so an empty Lua property is still set on
    // each.
    for (const auto* text : { "Display Zoom Factor", "Design", "Support", "Design", "Support", "Design" })
        panel.appendChild(child(IDs::Label, "label", nullptr, nullptr, text, ""), nullptr);
    return panel;
}
