#include "ControllerFixture.h"

#include "IDs.h"

namespace controllertest
{
namespace
{
class SettingsStore : public ControllerTest
{
protected:
    juce::File settingsFile() const { return environment.home().getChildFile("Fixture Maker/fixture.settings"); }

    // The stored texts by key, as the file holds them.
    juce::StringPairArray storedValues() const
    {
        juce::StringPairArray values;
        const auto xml = juce::XmlDocument::parse(settingsFile());
        if (xml == nullptr || !xml->hasTagName("PROPERTIES"))
            return values;
        for (auto* value : xml->getChildWithTagNameIterator("VALUE"))
            values.set(value->getStringAttribute("name"), value->getStringAttribute("val"));
        return values;
    }
};

TEST_F(SettingsStore, LivesInTheManufacturersFolderUnderHomeAsJucePropertiesXml)
{
    Device device(machineDocument(fixtureControllerSection()));
    auto& editor = device.open();
    editor.runLuaCode("Settings.setStringValue('design', 'rack')\n"
                      "Settings.setDoubleValue('scaling', 1.5)\n"
                      "Settings.saveIfNeeded()");

    ASSERT_TRUE(settingsFile().existsAsFile());
    const auto xml = juce::XmlDocument::parse(settingsFile());
    ASSERT_NE(xml, nullptr);
    EXPECT_TRUE(xml->hasTagName("PROPERTIES"));
    EXPECT_EQ(storedValues()["design"], "rack");
    EXPECT_EQ(storedValues()["scaling"], "1.5");
}

TEST_F(SettingsStore, IsReadOnceWhenFirstUsedSoTheStoredDesignOpens)
{
    settingsFile().getParentDirectory().createDirectory();
    settingsFile().replaceWithText(R"(<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES><VALUE name="design" val="rack"/></PROPERTIES>)");
    Device device(machineDocument(
        fixtureControllerSection("function getDefaultDesign() return Settings.getStringValue('design', 'default') end")));
    auto& editor = device.open();
    EXPECT_EQ(editor.designContext->design[IDs::Name].toString(), "rack");

    settingsFile().deleteFile(); // the copy in memory answers from now on
    EXPECT_EQ(luaText(editor, "Settings.getStringValue('design', 'default')"), "rack");
}

TEST_F(SettingsStore, WritesTextAndReadsItBackByType)
{
    Device device(machineDocument(fixtureControllerSection()));
    auto& editor = device.open();
    struct Case
    {
        const char* write;
        const char* read;
        const char* expected;
    };
    const Case cases[] = {
        { "Settings.setIntValue('k', 2.5)", "Settings.getStringValue('k', '')", "3" },
        { "Settings.setIntValue('k', -2.5)", "Settings.getStringValue('k', '')", "-3" },
        { "Settings.setIntValue('k', '7')", "math.type(Settings.getIntValue('k', 0))", "integer" },
        { "Settings.setDoubleValue('scaling', 1.5)", "Settings.getDoubleValue('scaling', 1.0)", "1.5" },
        { "Settings.setDoubleValue('scaling', 1.5)", "Settings.getIntValue('scaling', 0)", "1" },
        { "Settings.setStringValue('s', 'abc')", "Settings.getDoubleValue('s', 9) + Settings.getIntValue('s', 9)", "0.0" },
        { "Settings.setStringValue('s', 12)", "Settings.getStringValue('s', '')", "12" },
        { "", "Settings.getIntValue('absent', 42)", "42" },
        { "", "Settings.getStringValue('absent', 'fallback')", "fallback" },
        { "Settings.setStringValue('Case', 'upper')", "Settings.getStringValue('case', 'none')", "none" },
    };
    for (const auto& c : cases)
    {
        editor.runLuaCode(c.write);
        EXPECT_EQ(luaText(editor, c.read), c.expected) << c.write << " / " << c.read;
    }
}

TEST_F(SettingsStore, WritesThatChangeNothingLeaveNothingToSave)
{
    settingsFile().getParentDirectory().createDirectory();
    settingsFile().replaceWithText(R"(<PROPERTIES><VALUE name="k" val="v"/></PROPERTIES>)");
    Device device(machineDocument(fixtureControllerSection()));
    auto& editor = device.open();
    editor.runLuaCode("Settings.getStringValue('k', '')"); // opens the store: it reads the file
    settingsFile().deleteFile();

    editor.runLuaCode("Settings.setStringValue('', 'x')\nSettings.setStringValue('k', 'v')\nSettings.saveIfNeeded()");
    EXPECT_FALSE(settingsFile().exists());
    EXPECT_EQ(luaText(editor, "Settings.getStringValue('', 'none')"), "none");

    device.close(); // the last editor lets the store go: still nothing to write
    EXPECT_FALSE(settingsFile().exists());
}

TEST_F(SettingsStore, AnUnsavedChangeIsWrittenWhenTheLastEditorCloses)
{
    Device device(machineDocument(fixtureControllerSection()));
    device.open().runLuaCode("Settings.setStringValue('design', 'rack')");
    EXPECT_FALSE(settingsFile().exists());
    device.close();
    EXPECT_EQ(storedValues()["design"], "rack");
}

TEST_F(SettingsStore, ASeparatorInTheDocumentsNamesDoesNotLeadTheFileOutOfItsFolder)
{
    Device device(machineDocument(fixtureControllerSection(), "../../escaped", "../up"));
    device.open().runLuaCode("Settings.setStringValue('k', 'v')\nSettings.saveIfNeeded()");
    const auto written = environment.home().findChildFiles(juce::File::findFiles, true, "*.settings");
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(written[0].isAChildOf(environment.home()));
    EXPECT_EQ(written[0].getParentDirectory().getParentDirectory(), environment.home());
}

TEST_F(SettingsStore, TwoEditorsShareOneStoreSoNeitherSaveLosesTheOthersChange)
{
    auto product = std::make_shared<Product>(machineDocument(fixtureControllerSection()));
    Device first(product), second(product);
    auto& a = first.open();
    auto& b = second.open();

    a.runLuaCode("Settings.setDoubleValue('scaling', 2)");
    b.runLuaCode("Settings.setStringValue('design', 'rack')");
    EXPECT_EQ(luaText(b, "Settings.getDoubleValue('scaling', 1)"), "2.0");
    a.runLuaCode("Settings.saveIfNeeded()");
    first.close();
    second.close();

    EXPECT_EQ(storedValues()["scaling"], "2.0");
    EXPECT_EQ(storedValues()["design"], "rack");
}

TEST_F(SettingsStore, AStoreOpenedAfterEveryEditorClosedReadsTheHomeOfThatMoment)
{
    Device device(machineDocument(fixtureControllerSection()));
    device.open().runLuaCode("Settings.setStringValue('k', 'first')");
    device.close();
    ASSERT_EQ(storedValues()["k"], "first");

    testsupport::TempFolder otherHome;
    const auto savedHome = juce::String(std::getenv("HOME"));
    setenv("HOME", otherHome.path().getFullPathName().toRawUTF8(), 1);
    device.open().runLuaCode("Settings.setStringValue('k', 'second')");
    device.close();
    setenv("HOME", savedHome.toRawUTF8(), 1);

    EXPECT_TRUE(otherHome.path().getChildFile("Fixture Maker/fixture.settings").existsAsFile());
    EXPECT_EQ(storedValues()["k"], "first");
}
} // namespace
} // namespace controllertest
