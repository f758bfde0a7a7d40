/*
 * Runs the shipped controller script's Lua against ScriptStubs under three operating system names
 * and checks what its hooks return and call: the default density and design, the zoom applied on
 * init, the buttons set up when a design is ready, and painting. Each case builds a fresh
 * ControllerScript, so stored settings and recorded calls never carry from one case to the next.
 * Every test also expects nothing printed, which covers any script error report.
 */
#include "IDs.h"
#include "ScriptStubs.h"
#include "ShippedDocument.h"

#include <gtest/gtest.h>

#include <optional>

using shippedtest::ScriptStubs;

namespace
{
const char* const onIOS = "iOS";
const char* const onLinux = "Linux";
// A full name with a version, as the editor reports it, so the script cannot match it by exact
// equality.
const char* const onMacOS = "Mac OSX 14.1";

// The controller script of the shipped document, run in a fresh state as the editor runs it.
struct ControllerScript
{
    // A setting is stored only when given: an absent optional leaves the key missing, which
    // differs from storing the empty string.
    explicit ControllerScript(const char* osName, int dpi = 96,
                              std::optional<std::string> scaling = {}, std::optional<std::string> design = {})
        : stubs(osName, dpi)
    {
        if (scaling)
            stubs.settings["scaling"] = *scaling;
        if (design)
            stubs.settings["design"] = *design;
        // Runs the script text held under IDs::Lua on the shipped controller node; the script may
        // then call any of the registered stubs.
        stubs.run(shippedtest::controllerNode()[IDs::Lua].toString());
    }

    ScriptStubs stubs;
};

} // namespace

TEST(ControllerScript, DensityIsTheStripsOfThePlatformAndOnTheDesktopOfTheMainDisplay)
{
    const struct
    {
        const char* os;
        int dpi;
        long long density;
    } cases[] = {
        { onIOS, 72, 144 },     { onIOS, 326, 144 },     { onLinux, 72, 72 },     { onLinux, 96, 72 },
        { onLinux, 144, 72 },   { onLinux, 0, 72 },      { onMacOS, 0, 72 },      { onMacOS, 72, 72 },
        { onMacOS, 95, 72 },    { onMacOS, 96, 144 },    { onMacOS, 144, 144 },   { "Linux 6.1 iOS", 72, 144 },
    };
    // iOS is 144 at any dpi and is found anywhere in the name, even after "Linux"; Linux stays 72
    // at any dpi; on macOS 96 dpi and above give 144, below that 72.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.os) + " at " + std::to_string(c.dpi) + " dpi");
        ControllerScript script(c.os, c.dpi);
        EXPECT_EQ(script.stubs.callForInteger("getDefaultDensity"), c.density);
        // Getters must have no effect: no call recorded.
        EXPECT_TRUE(script.stubs.calls.empty());
        EXPECT_EQ(script.stubs.printed, "");
    }
}

// The stored choice comes back as stored, whatever it is: a name that opens nothing is the
// editor's to replace, and the script never rewrites the file for it.
TEST(ControllerScript, DefaultDesignIsTheStoredOneElseRackOnIOSAndDefaultElsewhere)
{
    const struct
    {
        const char* os;
        std::optional<std::string> stored;
        std::string design;
    } cases[] = {
        { onIOS, {}, "rack" },          { onIOS, "default", "default" }, { onLinux, {}, "default" },
        { onMacOS, {}, "default" },     { onLinux, "rack", "rack" },     { onMacOS, "rack", "rack" },
        { onLinux, "nope", "nope" },    { onLinux, "", "" },
    };
    // Only a missing key gives the platform default; an empty or unknown stored name comes back
    // unchanged.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.os) + ", stored " + c.stored.value_or("nothing"));
        ControllerScript script(c.os, 96, {}, c.stored);
        EXPECT_EQ(script.stubs.callForString("getDefaultDesign"), c.design);
        EXPECT_TRUE(script.stubs.calls.empty());
        EXPECT_EQ(script.stubs.printed, "");
    }
}

TEST(ControllerScript, InitAppliesTheStoredZoomFactorOrOneOnEveryPlatform)
{
    const struct
    {
        std::optional<std::string> stored;
        const char* applied;
    } cases[] = {
        { {}, "setScaling(1)" },         { "1.0", "setScaling(1)" },     { "1.5", "setScaling(1.5)" },
        { "2.0", "setScaling(2)" },      { "1.25", "setScaling(1.25)" },
        // Not a sane factor: handed on as JUCE reads it, for the editor's setScaling to ignore.
        { "abc", "setScaling(0)" },      { "0", "setScaling(0)" },       { "1e9", "setScaling(1000000000)" },
    };
    // The zoom is applied on every platform, iOS included.
    for (const auto* os : { onIOS, onLinux, onMacOS })
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(os) + ", stored " + c.stored.value_or("nothing"));
            ControllerScript script(os, 96, c.stored);
            // The recorded text comes from number: stored "1.0" appears as 1, "abc" is read as 0,
            // and 1e9 prints in full because it has exactly ten digits.
            script.stubs.call("onInit");
            EXPECT_EQ(script.stubs.calls, std::vector<std::string> { c.applied });
            EXPECT_EQ(script.stubs.printed, "");
        }
}

TEST(ControllerScript, DesignReadyOnTheDesktopGroupsTheOverlayButtonsAndShowsTheStoredChoices)
{
    // Calls are compared as an ordered list, so the script must make all five buttons toggable
    // first, then put the zoom buttons in radio group 1 and the designs in group 2.
    const std::vector<std::string> setup {
        "setToggable(settings.100, true)", "setToggable(settings.150, true)", "setToggable(settings.200, true)",
        "setToggable(settings.box, true)", "setToggable(settings.rack, true)", "setRadio(settings.100, 1)",
        "setRadio(settings.150, 1)",       "setRadio(settings.200, 1)",       "setRadio(settings.box, 2)",
        "setRadio(settings.rack, 2)",
    };
    const struct
    {
        std::optional<std::string> scaling;
        std::optional<std::string> design;
        std::vector<std::string> toggled;
    } cases[] = {
        { {}, {}, { "setToggled(settings.100, true)", "setToggled(settings.box, true)" } },
        { "1.5", "rack", { "setToggled(settings.150, true)", "setToggled(settings.rack, true)" } },
        { "2.0", "default", { "setToggled(settings.200, true)", "setToggled(settings.box, true)" } },
        { "1", "rack", { "setToggled(settings.100, true)", "setToggled(settings.rack, true)" } },
        // Another factor is applied but matches no button; a name that opens nothing matches none.
        { "1.25", {}, { "setToggled(settings.box, true)" } },
        { "abc", "nope", {} },
        { "nan", "Rack", {} },
        { "1e9", "", {} },
    };
    // Desktop only; iOS uses a different set of buttons.
    for (const auto* os : { onLinux, onMacOS })
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(os) + ", scaling " + c.scaling.value_or("nothing") + ", design "
                         + c.design.value_or("nothing"));
            ControllerScript script(os, 96, c.scaling, c.design);
            script.stubs.call("onDesignReady");
            auto expected = setup;
            expected.insert(expected.end(), c.toggled.begin(), c.toggled.end());
            EXPECT_EQ(script.stubs.calls, expected);
            EXPECT_EQ(script.stubs.printed, "");
        }
}

TEST(ControllerScript, DesignReadyOnIOSOffersOnlyTheDesignChoice)
{
    const struct
    {
        std::optional<std::string> design;
        std::vector<std::string> toggled;
    } cases[] = {
        { {}, { "setToggled(settings_ios.box, true)" } },
        { "default", { "setToggled(settings_ios.box, true)" } },
        { "rack", { "setToggled(settings_ios.rack, true)" } },
        { "nope", {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("design " + c.design.value_or("nothing"));
        // A stored zoom of 1.5 is present but no zoom button is touched on iOS.
        ControllerScript script(onIOS, 326, "1.5", c.design);
        script.stubs.call("onDesignReady");
        std::vector<std::string> expected { "setToggable(settings_ios.box, true)", "setToggable(settings_ios.rack, true)",
                                            "setRadio(settings_ios.box, 2)", "setRadio(settings_ios.rack, 2)" };
        expected.insert(expected.end(), c.toggled.begin(), c.toggled.end());
        EXPECT_EQ(script.stubs.calls, expected);
        EXPECT_EQ(script.stubs.printed, "");
    }
}

TEST(ControllerScript, PaintTilesTheBackgroundOnIOSAndLeavesTheBlackFillElsewhere)
{
    for (const auto* os : { onIOS, onLinux, onMacOS })
    {
        SCOPED_TRACE(os);
        ControllerScript script(os);
        // The paint size passed in does not change the tile call, which always covers 2000 by
        // 2000.
        script.stubs.call("onPaint", 250, 438);
        // Pointer comparison works because os is one of the same constants.
        if (os == onIOS)
            EXPECT_EQ(script.stubs.calls,
                      std::vector<std::string> { "tileImage(korvane-ios-background.png, 0, 0, 2000, 2000)" });
        else
            EXPECT_TRUE(script.stubs.calls.empty());
        EXPECT_EQ(script.stubs.printed, "");
    }
}

// The paths the script toggles must name buttons of every design it can open, or the overlay
// silently shows nothing toggled.
TEST(ControllerScript, EveryPathDesignReadyAddressesIsATextButtonOfEveryDesign)
{
    // iOS and Linux together reach both button sets, settings_ios and settings.
    for (const auto* os : { onIOS, onLinux })
    {
        ControllerScript script(os);
        script.stubs.call("onDesignReady");
        ASSERT_FALSE(script.stubs.calls.empty());
        for (const auto& design : shippedtest::audioPluginDesigns())
            for (const auto& call : script.stubs.calls)
            {
                // The first argument of the recorded call, e.g. "setToggled(settings.100, true)"
                // gives "settings.100".
                const auto path = juce::String(call).fromFirstOccurrenceOf("(", false, false).upToFirstOccurrenceOf(",", false, false);
                SCOPED_TRACE(design[IDs::Name].toString() + ": " + call);
                const auto node = shippedtest::nodeAtPath(design, path);
                // Asserted first, so an invalid node stops the case before hasType is checked.
                ASSERT_TRUE(node.isValid());
                EXPECT_TRUE(node.hasType(IDs::TextButton));
            }
    }
}
