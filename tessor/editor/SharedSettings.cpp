#include "SharedSettings.h"

#include "ProcessShared.h"

#include <string>

juce::PropertiesFile::Options SharedSettings::optionsFor(const juce::String& manufacturer,
                                                         const juce::String& productId)
{
    juce::PropertiesFile::Options options;
    // The names come from the machine document: a separator in them must not lead the file
    // out of its folder.
    options.applicationName = juce::File::createLegalFileName(productId);
    options.filenameSuffix = "settings";
    options.folderName = juce::File::createLegalFileName(manufacturer);
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    return options;
}

std::shared_ptr<juce::ApplicationProperties> SharedSettings::acquire(const juce::String& manufacturer,
                                                                     const juce::String& productId)
{
    const auto options = optionsFor(manufacturer, productId);
    const auto key = (options.folderName + "/" + options.applicationName).toStdString();
    return ProcessShared<std::string, juce::ApplicationProperties>::acquire(key, [&options] {
        auto store = std::make_unique<juce::ApplicationProperties>();
        store->setStorageParameters(options);
        return store;
    });
}
