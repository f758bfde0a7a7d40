/*
 * Builds the support report's plain text as lines joined by newlines: headers are indented two
 * spaces per level, and entries are padded by entryLine so that their values line up in one
 * column. format writes a product section, a runtime section and one block per display, and each
 * section ends with an empty line.
 */
#include "SystemReport.h"

namespace
{
// This is the width that the indent plus the key is padded to before ": ". For example, a level 1
// key "ID" makes "  ID", which is 4 characters, so 26 spaces follow it.
constexpr int keyFieldWidth = 30;

void addHeader(juce::StringArray& lines, int level, const juce::String& title)
{
    // A negative level is clamped to zero, so it gives no indent.
    lines.add(juce::String::repeatedString("  ", juce::jmax(0, level)) + title);
}

void addEntry(juce::StringArray& lines, int level, const juce::String& key, const juce::String& value)
{
    lines.add(SystemReport::entryLine(level, key, value));
}

juce::String yesNo(bool flag)
{
    return flag ? "Yes" : "No";
}
} // namespace

juce::String SystemReport::entryLine(int level, const juce::String& key, const juce::String& value)
{
    // length() counts characters, so a key with non-ASCII text still lines up its value.
    auto text = juce::String::repeatedString("  ", juce::jmax(0, level)) + key;
    // For example, a level 2 key "Physical Top Left" is 4 plus 17, giving 21 characters, so 9
    // spaces are added. A result of zero or less adds nothing.
    const auto missing = keyFieldWidth - text.length();
    if (missing > 0)
        text += juce::String::repeatedString(" ", missing);
    return text + ": " + value;
}

juce::String SystemReport::wrapperTypeName(juce::AudioProcessor::WrapperType type)
{
    using P = juce::AudioProcessor;
    switch (type)
    {
        case P::wrapperType_VST: return "VST";
        case P::wrapperType_VST3: return "VST3";
        case P::wrapperType_AudioUnit: return "Audio Unit";
        case P::wrapperType_AudioUnitv3: return "Audio Unit v3";
        case P::wrapperType_AAX: return "AAX";
        case P::wrapperType_Standalone: return "Standalone";
        case P::wrapperType_Unity: return "Unity";
        case P::wrapperType_LV2: return "LV2";
        // Undefined, and any value outside the listed enumerators, leaves the switch and gives
        // "N/A".
        case P::wrapperType_Undefined: break;
    }
    return "N/A";
}

juce::String SystemReport::format(const juce::Array<juce::Displays::Display>& displays) const
{
    juce::StringArray lines;

    addHeader(lines, 0, "Product");
    addEntry(lines, 1, "ID", productId);
    addEntry(lines, 1, "Name", productName);
    addEntry(lines, 1, "Manufacturer", manufacturer);
    addEntry(lines, 1, "Version", version);
    lines.add({});

    addHeader(lines, 0, "Runtime");
    addEntry(lines, 1, "Is Audio Plug-in Client", yesNo(isAudioPluginClient));
    addEntry(lines, 1, "Wrapper Type", wrapperTypeName(wrapperType));
    addEntry(lines, 1, "Host Description", hostDescription);
    lines.add({});

    addHeader(lines, 0, "Displays");
    // Displays are numbered from 0 in the order they are given. An empty list leaves the Displays
    // header with no entries under it.
    for (int n = 0; n < displays.size(); ++n)
    {
        const auto& display = displays.getReference(n);
        addHeader(lines, 1, "Display #" + juce::String(n));
        addEntry(lines, 2, "Is Main", yesNo(display.isMain));
        addEntry(lines, 2, "Total Area", display.totalArea.toString());
        addEntry(lines, 2, "User Area", display.userArea.toString());
        addEntry(lines, 2, "Physical Top Left", display.topLeftPhysical.toString());
        addEntry(lines, 2, "Scale", juce::String(display.scale));
        addEntry(lines, 2, "DPI", juce::String(display.dpi));
    }
    lines.add({});

    // The empty line pushed last makes the text end with a newline after the final entry.
    return lines.joinIntoString("\n");
}
