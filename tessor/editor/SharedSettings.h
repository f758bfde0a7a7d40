#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

// The settings store behind the scripts' Settings table, one per process and settings file:
// every open editor of a product holds the same store, so a change made in one editor is not
// overwritten by another editor's save. The store opens its file on first use (HOME is read
// then) and writes unsaved changes when the last editor lets it go.
class SharedSettings
{
public:
    static std::shared_ptr<juce::ApplicationProperties> acquire(const juce::String& manufacturer,
                                                                const juce::String& productId);

    // On Linux JUCE places the file at ~/<manufacturer>/<product id>.settings.
    static juce::PropertiesFile::Options optionsFor(const juce::String& manufacturer, const juce::String& productId);
};
