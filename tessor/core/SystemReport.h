#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The plain-text report a support request carries: the product's identity, where it runs and
// the displays. The displays are handed in, so the text can be checked for any display list.
struct SystemReport
{
    juce::String productId;
    juce::String productName;
    juce::String manufacturer;
    juce::String version;
    bool isAudioPluginClient = false;
    juce::AudioProcessor::WrapperType wrapperType = juce::AudioProcessor::wrapperType_Undefined;
    juce::String hostDescription;

    juce::String format(const juce::Array<juce::Displays::Display>& displays) const;

    // One entry: two spaces per level, the key, filled with spaces to 30 characters (a longer
    // text is neither filled nor cut), ": " and the value.
    static juce::String entryLine(int level, const juce::String& key, const juce::String& value);

    // Named by enumerator, not by position: JUCE's list has no RTAS and gained LV2.
    static juce::String wrapperTypeName(juce::AudioProcessor::WrapperType type);
};
