/*
 * Tests the Settings store that scripts reach: where its file lands under HOME, when it is read
 * and written, how values convert between text and Lua types, and when it falls back to memory.
 * The store is opened on first use, shared by every editor of one product, and written by
 * saveIfNeeded or when the last editor closes; a later open then starts a fresh store. Each test
 * opens a fixture device, drives Settings through runLuaCode, and inspects the file with
 * storedValues or the filesystem.
 */
#include "ControllerFixture.h"

#include "IDs.h"
#include "OutputCount.h"
#include "StdoutCapture.h"

#include <filesystem>

namespace controllertest
{
namespace
{
class SettingsStore : public ControllerTest
{
protected:
    // The fixture document's manufacturer names the folder and its product id names the file, with
    // a .settings extension.
    juce::File settingsFile() const { return environment.home().getChildFile("Fixture Maker/fixture.settings"); }

    // The stored texts by key, as the file holds them.
    juce::StringPairArray storedValues() const
    {
        juce::StringPairArray values;
        const auto xml = juce::XmlDocument::parse(settingsFile());
        // A missing, unreadable or differently rooted file yields no values rather than a failure.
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
    // saveIfNeeded forces the write now instead of waiting for the editor to close.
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
    // The file is in place before the device exists, so the design chosen during open comes from
    // disk.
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
    // setIntValue rounds half away from zero, 2.5 to 3 and -2.5 to -3. Text that is not a number
    // reads as zero rather than the default, so 0.0 plus 0 prints 0.0. An exponent too small or
    // too large for a double reads as 0 or math.huge, a stored 1.5 read as an integer is 1, keys
    // are case-sensitive, and absent keys give the default.
    const Case cases[] = {
        { "Settings.setIntValue('k', 2.5)", "Settings.getStringValue('k', '')", "3" },
        { "Settings.setIntValue('k', -2.5)", "Settings.getStringValue('k', '')", "-3" },
        { "Settings.setIntValue('k', '7')", "math.type(Settings.getIntValue('k', 0))", "integer" },
        { "Settings.setDoubleValue('scaling', 1.5)", "Settings.getDoubleValue('scaling', 1.0)", "1.5" },
        { "Settings.setDoubleValue('scaling', 1.5)", "Settings.getIntValue('scaling', 0)", "1" },
        { "Settings.setStringValue('s', 'abc')", "Settings.getDoubleValue('s', 9) + Settings.getIntValue('s', 9)", "0.0" },
        { "Settings.setStringValue('s', '2e-40021474836470')", "Settings.getDoubleValue('s', 9)", "0.0" },
        { "Settings.setStringValue('s', '2e40021474836470')", "tostring(Settings.getDoubleValue('s', 9) == math.huge)", "true" },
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
    // Opening the store here loads k as v, so the deletion below tests the writes against the
    // loaded copy, not the file.
    editor.runLuaCode("Settings.getStringValue('k', '')"); // opens the store: it reads the file
    settingsFile().deleteFile();

    // The empty key is dropped and v is already stored, so neither write leaves anything for
    // saveIfNeeded, and the deleted file stays gone.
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
    // A set alone never writes; only saving or closing does.
    EXPECT_FALSE(settingsFile().exists());
    device.close();
    EXPECT_EQ(storedValues()["design"], "rack");
}

// Every *.settings file below the folder, hidden folders included (JUCE's directory iterator
// skips names made only of dots).
juce::Array<juce::File> settingsFilesUnder(const juce::File& folder)
{
    juce::Array<juce::File> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.getFullPathName().toStdString()))
        if (entry.is_regular_file() && entry.path().extension() == ".settings")
            found.add(juce::File(entry.path().string()));
    return found;
}

// The document's names place the file as written when each is one path component; otherwise,
// and for names that JUCE would turn into no file at all, the editor opens on a store kept in
// memory that works for the scripts, writes nothing anywhere and says so in one error line.
TEST_F(SettingsStore, TheDocumentsNamesPlaceTheFileAsWrittenOrKeepTheStoreInMemory)
{
    struct Case
    {
        juce::String manufacturer, productId;
        const char* file; // relative to HOME; null: kept in memory
    };
    // A fresh id per run means the escape paths checked below cannot exist beforehand.
    const auto unique = juce::Uuid().toString();
    // Names stay verbatim when each is a single path component, even with spaces, punctuation or
    // leading dots. An empty name, ".", "..", a lone slash or a name holding a slash sends the
    // store to memory.
    const Case cases[] = {
        { "Tessor, Inc. #1", "kor:vane", "Tessor, Inc. #1/kor:vane.settings" },
        { "...", "kor.vane", ".../kor.vane.settings" },
        { ".maker", "a b", ".maker/a b.settings" },
        { "Fixture Maker", "", nullptr },
        { "Fixture Maker", "/", nullptr },
        { "Fixture Maker", "..", nullptr },
        { "Fixture Maker", "../" + unique, nullptr },
        { "", unique, nullptr },
        { ".", unique, nullptr },
        { "..", unique, nullptr },
        { "../..", unique, nullptr },
        { "a/b", unique, nullptr },
    };
    const auto home = environment.home();
    for (const auto& c : cases)
    {
        const auto what = "\"" + c.manufacturer + "\" \"" + c.productId + "\"";
        // onInit reads scaling from Settings, which shows the store answers during open even when
        // it lives in memory.
        Device device(machineDocument(
            fixtureControllerSection("function onInit() zoom = Settings.getDoubleValue('scaling', 1) end"),
            xmlAttribute(c.productId), xmlAttribute(c.manufacturer)));
        const auto output = capturedStdout([&] {
            auto& editor = device.open();
            editor.runLuaCode("Settings.setStringValue('design', 'rack')\nSettings.saveIfNeeded()");
            EXPECT_EQ(luaText(editor, "Settings.getStringValue('design', 'default')"), "rack") << what;
            // Nothing stored scaling, so the default 1 comes back and prints as 1.0.
            EXPECT_EQ(luaText(editor, "zoom"), "1.0") << what;
            device.close();
        });

        const auto written = settingsFilesUnder(home);
        if (c.file != nullptr)
        {
            EXPECT_EQ(testsupport::errorLines(output), 0) << what << "\n" << output;
            ASSERT_EQ(written.size(), 1) << what;
            EXPECT_EQ(written[0].getFullPathName(), home.getChildFile(c.file).getFullPathName()) << what;
            EXPECT_TRUE(written[0].loadFileAsString().contains("rack")) << what;
            // Removing the written folder keeps the next case's count at zero or one.
            written[0].getParentDirectory().deleteRecursively();
        }
        else
        {
            // A store kept in memory reports this once, as a single error line.
            EXPECT_EQ(testsupport::errorLines(output), 1) << what << "\n" << output;
            EXPECT_NE(output.find("settings kept in memory"), std::string::npos) << what << "\n" << output;
            EXPECT_EQ(written.size(), 0) << what << ": " << written[0].getFullPathName();
            // Where a ".." would have led: HOME's parent and the folder above it.
            for (const auto& escaped : { home.getParentDirectory().getChildFile(unique + ".settings"),
                                         home.getParentDirectory().getParentDirectory().getChildFile(unique
                                                                                                     + ".settings") })
                EXPECT_FALSE(escaped.exists()) << what << ": " << escaped.getFullPathName();
        }
    }
}

TEST_F(SettingsStore, TwoEditorsShareOneStoreSoNeitherSaveLosesTheOthersChange)
{
    // Both devices share one product, and that is what makes them share one store.
    auto product = std::make_shared<Product>(machineDocument(fixtureControllerSection()));
    Device first(product), second(product);
    auto& a = first.open();
    auto& b = second.open();

    a.runLuaCode("Settings.setDoubleValue('scaling', 2)");
    b.runLuaCode("Settings.setStringValue('design', 'rack')");
    // b sees a's unsaved write at once.
    EXPECT_EQ(luaText(b, "Settings.getDoubleValue('scaling', 1)"), "2.0");
    // One save by a already carries b's change, since there is a single store.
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
    // A new open picks up HOME again only after every editor has closed, so redirecting it here
    // sends the second store elsewhere.
    setenv("HOME", otherHome.path().getFullPathName().toRawUTF8(), 1);
    device.open().runLuaCode("Settings.setStringValue('k', 'second')");
    device.close();
    setenv("HOME", savedHome.toRawUTF8(), 1);

    EXPECT_TRUE(otherHome.path().getChildFile("Fixture Maker/fixture.settings").existsAsFile());
    // The original file still holds the first value; the second value went only to the other home.
    EXPECT_EQ(storedValues()["k"], "first");
}
} // namespace
} // namespace controllertest
