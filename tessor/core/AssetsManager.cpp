#include "AssetsManager.h"

AssetsManager::AssetsManager(juce::File folder, ResourceLookup lookup)
    : assetsFolder(std::move(folder)), resourceLookup(std::move(lookup))
{
}

juce::File AssetsManager::assetFile(const juce::String& name) const
{
    // Plain concatenation, not getChildFile: the name is taken as it stands.
    return juce::File(assetsFolder.getFullPathName() + juce::File::getSeparatorString() + name);
}

bool AssetsManager::assetExistsAsFile(juce::String name)
{
    return assetFile(name).existsAsFile();
}

bool AssetsManager::usesFile(const juce::String& name)
{
    return !embeddedOnly && assetExistsAsFile(name);
}

juce::String AssetsManager::resourceIdFor(const juce::String& name)
{
    return name.replaceCharacter('.', '_').replaceCharacter(' ', '_').removeCharacters("-");
}

std::pair<const char*, int> AssetsManager::getResource(juce::String name)
{
    int size = 0;
    const char* data = resourceLookup(resourceIdFor(name).toRawUTF8(), size);
    if (data == nullptr)
        size = 0;
    return { data, size };
}

juce::Image AssetsManager::getImage(juce::String name)
{
    if (usesFile(name))
    {
        const auto file = assetFile(name);
        return cacheFileImages ? juce::ImageCache::getFromFile(file) : juce::ImageFileFormat::loadFrom(file);
    }
    if (resourceLookup)
    {
        const auto [data, size] = getResource(name);
        if (data != nullptr)
            return juce::ImageCache::getFromMemory(data, size);
    }
    return {};
}

juce::String AssetsManager::densityVariantName(const juce::String& name, int densityDpi)
{
    const int dot = name.lastIndexOfChar('.');
    const auto base = dot < 0 ? name : name.substring(0, dot);
    const auto extension = dot < 0 ? juce::String() : name.substring(dot);
    return base + "_" + juce::String(densityDpi) + "dpi" + extension;
}

juce::Image AssetsManager::getDensityVariantImage(juce::String name)
{
    return getImage(densityVariantName(name, density));
}

juce::ReferenceCountedObjectPtr<juce::Typeface> AssetsManager::getTypeface(juce::String name)
{
    if (usesFile(name))
    {
        juce::MemoryBlock bytes;
        assetFile(name).loadFileAsData(bytes);
        return juce::Typeface::createSystemTypefaceFor(bytes.getData(), bytes.getSize());
    }
    if (resourceLookup)
    {
        const auto [data, size] = getResource(name);
        if (data != nullptr)
            return juce::Typeface::createSystemTypefaceFor(data, (size_t) size);
    }
    return {};
}
