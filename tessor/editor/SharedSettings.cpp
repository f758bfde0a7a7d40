/*
 * Hands out one settings store per manufacturer and product-id pair through ProcessShared.
 */
#include "SharedSettings.h"

#include "ProcessShared.h"

#include <string>
#include <utility>

std::shared_ptr<SettingsStore> SharedSettings::acquire(const juce::String& manufacturer,
                                                       const juce::String& productId)
{
    using Names = std::pair<std::string, std::string>;
    // The reference capture holds because acquire calls the factory before it returns.
    return ProcessShared<Names, SettingsStore>::acquire(
        Names { manufacturer.toStdString(), productId.toStdString() },
        [&] { return std::make_unique<SettingsStore>(manufacturer, productId); });
}
