#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

// The store behind the scripts' Settings table: the user's settings file, which JUCE places at
// ~/<manufacturer>/<product-id>.settings on Linux, opened on first use (HOME is read then).
// The names are the machine document's, used as written; when either cannot be one path
// component, or JUCE opens no file, the store is kept in memory instead: the scripts use it as
// usual, nothing is ever written, and its first use prints one error line saying why.
class SettingsStore
{
public:
    SettingsStore(const juce::String& manufacturer, const juce::String& productId);

    // The user's settings, opened on the first call.
    juce::PropertiesFile& user();

    // The store's options for those names (the file's place follows from them).
    static juce::PropertiesFile::Options optionsFor(const juce::String& manufacturer, const juce::String& productId);

    // Why those names cannot place a file, or empty when they can.
    static juce::String whyNoFileFor(const juce::String& manufacturer, const juce::String& productId);

private:
    juce::PropertiesFile& keptInMemory(const juce::String& why);

    const juce::PropertiesFile::Options options;
    const juce::String whyNoFile;
    juce::ApplicationProperties file;
    std::unique_ptr<juce::PropertiesFile> memory;
};
