/*
 * Finds assets by name: a file of that name in assetsFolder wins unless embeddedOnly is set,
 * otherwise resourceLookup is asked for the embedded bytes. Images and typefaces follow that
 * order; decoded images go into JUCE's image cache, file ones only while cacheFileImages is set.
 */
#pragma once

#include <functional>
#include <utility>
#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

// Resolves assets by file name: a file in the assets folder wins over the embedded copy.
class AssetsManager
{
public:
    using ResourceLookup = std::function<const char*(const char*, int&)>;

    AssetsManager(juce::File folder, ResourceLookup lookup);
    AssetsManager(const AssetsManager&) = delete;
    AssetsManager& operator=(const AssetsManager&) = delete;

    bool assetExistsAsFile(juce::String name);
    std::pair<const char*, int> getResource(juce::String name);
    juce::Image getImage(juce::String name);
    juce::Image getDensityVariantImage(juce::String name);
    juce::ReferenceCountedObjectPtr<juce::Typeface> getTypeface(juce::String name);

    static juce::String resourceIdFor(const juce::String& name);
    // For example "knob.png" at 144 becomes "knob_144dpi.png"; a name without a dot just gets
    // "_144dpi" appended.
    static juce::String densityVariantName(const juce::String& name, int density);

    juce::File assetsFolder;
    ResourceLookup resourceLookup;
    bool embeddedOnly = false;
    bool cacheFileImages = true;
    int density = 72;

private:
    juce::File assetFile(const juce::String& name) const;
    bool usesFile(const juce::String& name);
};
