/*
 * Lists the assets the tests expect, each a file name paired with an identifier derived from it:
 * four fixed files, every font file, and each strip at 72 and at 144 dpi. The fixed tables are
 * function-local statics built once and returned by reference, while allAssets builds a new vector
 * on each call.
 */
#include "AssetCatalogue.h"

namespace assetstest
{
const std::vector<Strip>& strips()
{
    static const std::vector<Strip> table {
        { "AP_", "Panel", 1, 250, 438 },
        { "AP_", "dac_prescaler_63frames", 63, 140, 139 },
        { "AP_", "output_filtering_2frames", 2, 48, 78 },
        { "AP_", "dry_wet_63frames", 63, 69, 78 },
        { "AP_", "input_meter_left_10frames", 10, 96, 58 },
        { "AP_", "input_meter_right_10frames", 10, 96, 58 },
        { "AP_", "settings_2frames", 2, 36, 36 },
        { "AP_", "mono_2frames", 2, 48, 46 },
        { "APR_", "Panel", 1, 754, 69 },
        { "APR_", "dac_prescaler_63frames", 63, 55, 58 },
        { "APR_", "output_filtering_2frames", 2, 22, 46 },
        { "APR_", "input_meter_left_10frames", 10, 74, 39 },
        { "APR_", "input_meter_right_10frames", 10, 74, 39 },
        { "APR_", "dry_wet_63frames", 63, 44, 46 },
        { "APR_", "mono_2frames", 2, 30, 37 },
        { "APR_", "settings_2frames", 2, 22, 26 },
    };
    return table;
}

const std::vector<juce::String>& fontFiles()
{
    static const std::vector<juce::String> files {
        "RobotoBlack.ttf", "RobotoBlackItalic.ttf", "RobotoBold.ttf", "RobotoBoldItalic.ttf",
        "RobotoItalic.ttf", "RobotoLight.ttf", "RobotoLightItalic.ttf", "RobotoMedium.ttf",
        "RobotoMediumItalic.ttf", "RobotoMono.ttf", "RobotoRegular.ttf", "RobotoThin.ttf",
        "RobotoThinItalic.ttf", "AndaleMono.ttf", "AnonymousProRegular.ttf", "CoveredByYourGrace.ttf",
        "LiberationMonoRegular.ttf", "SourceCodeProRegular.ttf", "ProTejp.otf",
    };
    return files;
}

// A subset of fontFiles: every name here also appears in that list.
const std::vector<juce::String>& monospacedFontFiles()
{
    static const std::vector<juce::String> files {
        "AndaleMono.ttf", "AnonymousProRegular.ttf", "RobotoMono.ttf", "SourceCodeProRegular.ttf",
        "LiberationMonoRegular.ttf",
    };
    return files;
}

std::vector<Asset> allAssets()
{
    std::vector<Asset> assets {
        { "machine.xml", "machine_xml" },
        { "korvane-icon-1024.png", "korvaneicon1024_png" },
        { "korvane-ios-background.png", "korvaneiosbackground_png" },
        { "LICENSE.txt", "LICENSE_txt" },
    };
    // The identifier is the file name with its dot turned into an underscore, e.g. RobotoMono.ttf
    // becomes RobotoMono_ttf.
    for (const auto& font : fontFiles())
        assets.push_back({ font, font.replaceCharacter('.', '_') });
    // The identifier joins prefix, stem, the dpi and "dpi_png", e.g. "AP_" and "Panel" at 144 give
    // AP_Panel_144dpi_png; the file name comes from Strip::nameAt.
    for (const auto& strip : strips())
        for (int dpi : { 72, 144 })
            assets.push_back({ strip.nameAt(dpi), strip.prefix + strip.stem + "_" + juce::String(dpi) + "dpi_png" });
    return assets;
}
} // namespace assetstest
