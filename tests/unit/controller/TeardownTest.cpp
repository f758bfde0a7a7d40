#include "ControllerFixture.h"

#include "IDs.h"

#include <cstdio>
#include <sys/wait.h>

namespace controllertest
{
namespace
{
// A finaliser that calls every controller function while its state closes, and records what
// the functions answered in `record`.
juce::String finaliserCallingEverything(const juce::String& tag, const juce::File& record)
{
    return R"(
local function callEverything()
  local answers = { toBase64('abc'), getSystemStats(), getOperatingSystemName(), getDPI(), getScaling(),
                    Settings.getStringValue('k', 'fallback'), Settings.getIntValue('k', 7),
                    Settings.getDoubleValue('k', 0.5) }
  openUrl('https://example.com/') showPanel('settings') hidePanel('root') setScaling(1.5)
  switchDesign('rack') setToggled('settings.box', true) setRadio('settings.box', 2) setToggable('settings.box', true)
  Settings.setDoubleValue('k', 1) Settings.setIntValue('k', 1) Settings.setStringValue('k', 'gc') Settings.saveIfNeeded()
  for i, answer in ipairs(answers) do answers[i] = tostring(answer) end
  local out = io.open(')" + record.getFullPathName() + R"(', 'a')
  out:write(')" + tag + R"(: ' .. table.concat(answers, ' ') .. '\n')
  out:close()
end
keeper = keeper or setmetatable({}, { __gc = callEverything })
)";
}

TEST_F(ControllerTest, FunctionsCalledWhileTheStatesCloseReachNothingAndAnswerDefaults)
{
    testsupport::TempFolder scratch;
    const auto record = scratch.path().getChildFile("finalisers.txt");
    const auto section = fixtureControllerSection(finaliserCallingEverything("editor", record))
                             .replace(R"(<analog-knob name="prescaler")",
                                      "<analog-knob lua=\"" + xmlAttribute(finaliserCallingEverything("widget", record))
                                          + "\" name=\"prescaler\"");
    juce::Desktop::getInstance().setGlobalScaleFactor(1.0f);
    {
        Device device(machineDocument(section));
        device.open();
    }

    juce::StringArray lines;
    lines.addLines(record.loadFileAsString());
    lines.removeEmptyStrings();
    lines.sort(false);
    const juce::String defaults = ":    0 0.0 fallback 7 0.5"; // toBase64, the report and the system name empty
    EXPECT_EQ(lines.joinIntoString("|"), "editor" + defaults + "|widget" + defaults);
    EXPECT_EQ(juce::Desktop::getInstance().getGlobalScaleFactor(), 1.0f);
    EXPECT_FALSE(environment.home().getChildFile("Fixture Maker/fixture.settings").exists());
}

TEST_F(ControllerTest, OpensAndClosesAHundredTimesReleasingWhatEditorsShare)
{
    Device device(machineDocument(fixtureControllerSection()));
    for (int cycle = 0; cycle < 100; ++cycle)
    {
        auto& editor = device.open();
        ASSERT_EQ(editor.panels.size(), 2) << cycle;
        editor.runLuaCode("Settings.setIntValue('cycle', " + juce::String(cycle) + ")");
        device.close();
        // The last editor took the look-and-feel with it and wrote its settings.
        ASSERT_EQ(dynamic_cast<ControllerLookAndFeel*>(&juce::Desktop::getInstance().getDefaultLookAndFeel()), nullptr);
        const auto xml = juce::XmlDocument::parse(environment.home().getChildFile("Fixture Maker/fixture.settings"));
        ASSERT_NE(xml, nullptr);
        ASSERT_EQ(xml->getChildByAttribute("name", "cycle")->getIntAttribute("val"), cycle);
    }
}

// A host that keeps its editor in a static object closes it from exit()'s handlers, after the
// statics the library made later are gone (tests/children/ExitWithEditorOpen.cpp). The process
// must end with exit's status, and under the sanitizers without a report.
TEST_F(ControllerTest, AnEditorThatAHostClosesDuringExitLetsTheProcessEndCleanly)
{
    auto* child = popen("'" KORVANE_EXIT_WITH_EDITOR "' 2>&1", "r");
    ASSERT_NE(child, nullptr);
    std::string output;
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, child)) > 0;)
        output.append(buffer, got);
    const int status = pclose(child);

    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "\n" << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
    EXPECT_EQ(output.find("runtime error"), std::string::npos) << output;
}
} // namespace
} // namespace controllertest
