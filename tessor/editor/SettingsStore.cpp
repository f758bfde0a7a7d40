#include "SettingsStore.h"

#include "LuaState.h"

namespace
{
// One file or folder name, taken as it is: no separator that would lead elsewhere and no name
// that means the folder itself or its parent. (A juce::String cannot hold a NUL.)
bool isOnePathComponent(const juce::String& name)
{
    return name.isNotEmpty() && name != "." && name != ".." && !name.containsChar('/');
}

// A name as the error line quotes it: kept on one line.
juce::String quoted(const juce::String& name)
{
    juce::String shown;
    for (auto p = name.getCharPointer(); !p.isEmpty(); ++p)
        shown << (*p < 0x20 || *p == 0x7f ? juce::juce_wchar('?') : *p);
    return shown.quoted();
}
} // namespace

SettingsStore::SettingsStore(const juce::String& manufacturer, const juce::String& productId)
    : options(optionsFor(manufacturer, productId)), whyNoFile(whyNoFileFor(manufacturer, productId))
{
    if (whyNoFile.isEmpty())
        file.setStorageParameters(options);
}

juce::PropertiesFile::Options SettingsStore::optionsFor(const juce::String& manufacturer,
                                                        const juce::String& productId)
{
    juce::PropertiesFile::Options options;
    options.applicationName = productId;
    options.filenameSuffix = "settings";
    options.folderName = manufacturer;
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    return options;
}

juce::String SettingsStore::whyNoFileFor(const juce::String& manufacturer, const juce::String& productId)
{
    if (!isOnePathComponent(manufacturer))
        return "the manufacturer " + quoted(manufacturer) + " cannot name a folder";
    if (!isOnePathComponent(productId))
        return "the product-id " + quoted(productId) + " cannot name a file";
    return {};
}

juce::PropertiesFile& SettingsStore::user()
{
    if (memory != nullptr)
        return *memory;
    if (whyNoFile.isNotEmpty())
        return keptInMemory(whyNoFile);
    if (auto* opened = file.getUserSettings())
        return *opened;
    return keptInMemory("no settings file could be opened");
}

juce::PropertiesFile& SettingsStore::keptInMemory(const juce::String& why)
{
    LuaState::reportError(("settings kept in memory and not saved: " + why).toStdString());
    auto inMemory = options;
    inMemory.doNotSave = true;
    inMemory.millisecondsBeforeSaving = -1; // nothing to save, so no save timer either
    memory = std::make_unique<juce::PropertiesFile>(juce::File(), inMemory);
    return *memory;
}
