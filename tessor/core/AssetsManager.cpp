#include "AssetsManager.h"
#include <cstring>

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

namespace
{
// The framework's font loader crashes on bytes that are not a font, so only data that
// starts like one (TrueType, OpenType CFF, Apple TrueType or a collection) is handed over.
juce::ReferenceCountedObjectPtr<juce::Typeface> typefaceFrom(const void* data, size_t size)
{
    if (data == nullptr || size < 12)
        return {};
    const auto* tag = static_cast<const char*>(data);
    const bool looksLikeFont = std::memcmp(tag, "\0\1\0\0", 4) == 0 || std::memcmp(tag, "OTTO", 4) == 0
                               || std::memcmp(tag, "true", 4) == 0 || std::memcmp(tag, "ttcf", 4) == 0;
    return looksLikeFont ? juce::Typeface::createSystemTypefaceFor(data, size) : nullptr;
}
} // namespace

juce::ReferenceCountedObjectPtr<juce::Typeface> AssetsManager::getTypeface(juce::String name)
{
    if (usesFile(name))
    {
        juce::MemoryBlock bytes;
        assetFile(name).loadFileAsData(bytes);
        return typefaceFrom(bytes.getData(), bytes.getSize());
    }
    if (resourceLookup)
    {
        const auto [data, size] = getResource(name);
        if (data != nullptr)
            return typefaceFrom(data, (size_t) size);
    }
    return {};
}
