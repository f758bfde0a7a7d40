#include "AssetsManager.h"

#include "FontCheck.h"
#include "PngDecoder.h"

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

namespace
{
// An image from the process's image cache, decoded and added on its first use.
template <typename Decode>
juce::Image cachedImage(juce::int64 key, Decode decode)
{
    if (auto cached = juce::ImageCache::getFromHashCode(key); cached.isValid())
        return cached;
    auto image = decode();
    juce::ImageCache::addImageToCache(image, key);
    return image;
}
} // namespace

juce::Image AssetsManager::getImage(juce::String name)
{
    if (usesFile(name))
    {
        const auto file = assetFile(name);
        const auto decodeFile = [&file] {
            juce::MemoryBlock bytes;
            return file.loadFileAsData(bytes) ? PngDecoder::decode(bytes.getData(), bytes.getSize()) : juce::Image();
        };
        // The same key as juce::ImageCache::getFromFile: the file's path.
        return cacheFileImages ? cachedImage(file.hashCode64(), decodeFile) : decodeFile();
    }
    if (resourceLookup)
    {
        const auto [data, size] = getResource(name);
        if (data != nullptr)
        {
            // Embedded data lasts as long as the module, so its address names the resource,
            // as juce::ImageCache::getFromMemory keys it.
            return cachedImage((juce::int64) (juce::pointer_sized_int) data,
                               [data = data, size = size] { return PngDecoder::decode(data, (size_t) size); });
        }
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
// Bytes JUCE's font loader would choke on count as no font at all.
juce::ReferenceCountedObjectPtr<juce::Typeface> typefaceFrom(const void* data, size_t size)
{
    return FontCheck::isUsable(data, size) ? juce::Typeface::createSystemTypefaceFor(data, size) : nullptr;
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
