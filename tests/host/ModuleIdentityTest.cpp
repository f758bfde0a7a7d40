// What a host learns about the module before and while it makes an instance: the factory's
// classes, the scanned description and the buses.
#include "FactoryInfo.h"
#include "HostTestSupport.h"

namespace
{
juce::String hexOfCode(const char* fourLetters)
{
    // Four characters give eight uppercase hex digits with no separators.
    return juce::String::toHexString(fourLetters, 4, 0).toUpperCase();
}

// Sixteen hex digits that close both class ids below, making each id 32 hex digits long.
const juce::String manufacturerAndPlugin = hexOfCode("Tvrk") + hexOfCode("Vuze");
// The largest signed 32-bit value, which each class must report as its cardinality.
constexpr int manyInstances = 0x7FFFFFFF;
} // namespace

TEST(ModuleFactory, OffersOneComponentAndOneControllerWithTheProductsClassIds)
{
    const auto info = testhost::readFactoryInfo(KORVANE_VST3_PATH);
    ASSERT_TRUE(info.loaded) << info.error;
    // Exactly two classes: any extra class would fail here before the category lookups.
    ASSERT_EQ(info.classes.size(), 2u);

    const auto* component = info.findCategory("Audio Module Class");
    const auto* controller = info.findCategory("Component Controller Class");
    ASSERT_NE(component, nullptr);
    ASSERT_NE(controller, nullptr);
    // Both ids share the same tail and differ only in their first sixteen digits.
    EXPECT_EQ(component->classId, "ABCDEF019182FAEB" + manufacturerAndPlugin);
    EXPECT_EQ(controller->classId, "ABCDEF011234ABCD" + manufacturerAndPlugin);
}

TEST(ModuleFactory, EveryClassNamesTheProductItsVersionAndSdkAndAllowsManyInstances)
{
    const auto info = testhost::readFactoryInfo(KORVANE_VST3_PATH);
    ASSERT_TRUE(info.loaded) << info.error;
    ASSERT_FALSE(info.classes.empty());

    // SCOPED_TRACE labels each failure with the category of the class being checked.
    for (const auto& c : info.classes)
    {
        SCOPED_TRACE(c.category.toStdString());
        EXPECT_TRUE(c.hasExtendedInfo);
        EXPECT_EQ(c.name, "KORVANE");
        EXPECT_EQ(c.version, "1.0.0");
        EXPECT_EQ(c.sdkVersion, "VST 3.6.13");
        EXPECT_EQ(c.cardinality, manyInstances);
    }
    const auto* component = info.findCategory("Audio Module Class");
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->subCategories, "Fx");
    EXPECT_FALSE(info.vendor.isEmpty());
}

TEST(ModuleScan, DescribesAStereoEffectNamedKorvane)
{
    auto& host = korvaneHost();
    ASSERT_TRUE(host.isLoaded()) << "no plug-in found in " << host.getBundlePath();
    // The bundle's scanned description must come from a single plug-in class.
    EXPECT_EQ(host.getNumPluginClasses(), 1);

    const auto& description = host.getDescription();
    EXPECT_EQ(description.pluginFormatName, "VST3");
    EXPECT_EQ(description.name, "KORVANE");
    EXPECT_EQ(description.version, "1.0.0");
    EXPECT_EQ(description.category, "Fx");
    EXPECT_FALSE(description.isInstrument);
    EXPECT_EQ(description.numInputChannels, 2);
    EXPECT_EQ(description.numOutputChannels, 2);
}

TEST(ModuleBuses, OneStereoMainInputAndOneStereoMainOutput)
{
    auto instance = makeKorvane();
    ASSERT_NE(instance, nullptr);

    // The same checks run on the input side, then on the output side, with the bus name chosen by
    // side.
    for (const bool isInput : { true, false })
    {
        SCOPED_TRACE(isInput ? "input" : "output");
        ASSERT_EQ(instance->getBusCount(isInput), 1);
        const auto* bus = instance->getBus(isInput, 0);
        ASSERT_NE(bus, nullptr);
        EXPECT_EQ(bus->getName(), isInput ? "Main Input" : "Main Output");
        EXPECT_EQ(bus->getCurrentLayout(), juce::AudioChannelSet::stereo());
        EXPECT_TRUE(bus->isEnabled());
    }
    // The totals confirm that no other bus adds channels beyond the two stereo main buses.
    EXPECT_EQ(instance->getTotalNumInputChannels(), 2);
    EXPECT_EQ(instance->getTotalNumOutputChannels(), 2);
}
