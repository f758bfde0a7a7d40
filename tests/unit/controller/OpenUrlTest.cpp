#include "ControllerFixture.h"
#include "ValueTreeWidget.h"

#include <cstdlib>

namespace controllertest
{
namespace
{
// An xdg-open first on PATH that records its argument and succeeds; the real one is never run.
class StubXdgOpen
{
public:
    StubXdgOpen() : savedPath(std::getenv("PATH"))
    {
        auto stub = folder.write("xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + record().getFullPathName()
                                                 + "'\nexit 0\n");
        stub.setExecutePermission(true);
        setenv("PATH", (folder.path().getFullPathName() + ":" + savedPath).toRawUTF8(), 1);
    }

    ~StubXdgOpen() { setenv("PATH", savedPath.toRawUTF8(), 1); }

    // The launches are not waited for: wait until `count` have arrived, then a little longer so
    // that a launch that should not have happened has had its chance.
    juce::StringArray launched(int count) const
    {
        for (int waited = 0; waited < 5000 && lines().size() < count; waited += 20)
            juce::Thread::sleep(20);
        juce::Thread::sleep(300);
        auto all = lines();
        all.sort(false);
        return all;
    }

private:
    juce::File record() const { return folder.path().getChildFile("launched.txt"); }

    juce::StringArray lines() const
    {
        juce::StringArray result;
        result.addLines(record().loadFileAsString());
        result.removeEmptyStrings();
        return result;
    }

    testsupport::TempFolder folder;
    juce::String savedPath;
};

TEST_F(ControllerTest, OpenUrlLaunchesOnlyWebAndMailAddressesAndPassesThemUnchanged)
{
    StubXdgOpen stub;
    Device device(machineDocument(fixtureControllerSection()));
    auto& editor = device.open();

    const char* const refused[] = {
        "file:///etc/passwd",
        "javascript:alert(1)",
        "/usr/bin/xterm",
        "xdg-open",
        "",
        "https://example.com/$(touch pwned)",
        "https://example.com/`touch pwned`",
        "https://example.com/\\\"; touch pwned; \\\"",
        "https://example.com/\\\\x",
        "https://example.com/'x'",
        "https://example.com/\\nsecond",
        "https://example.com/\\tx",
    };
    for (const auto* url : refused)
        editor.runLuaCode(juce::String("openUrl(\"") + url + "\")");

    const char* const launched[] = {
        "https://support.example/ticket?product=fixture&stats=YWJj+/9=&x=%20",
        "http://example.com/",
        "HTTPS://EXAMPLE.COM/UPPER",
        "mailto:help@example.com?subject=a%20b",
    };
    for (const auto* url : launched)
        editor.runLuaCode(juce::String("openUrl('") + url + "')");

    juce::StringArray expected(launched, static_cast<int>(std::size(launched)));
    expected.sort(false);
    EXPECT_EQ(stub.launched(expected.size()), expected);
}

// The shipped "OPEN SUPPORT PAGE" button, clicked: what reaches the browser is the support address
// whose last parameter, read as a page reads a query, is the Base64 of this editor's system report,
// which decodes back to the report. (Whether this report's Base64 holds a "+" depends on the
// machine; the shipped scripts' own tests send one that does.)
TEST_F(ControllerTest, TheShippedSupportButtonSendsTheReportIntact)
{
    StubXdgOpen stub;
    Device device(juce::File(KORVANE_SOURCE_DIR).getChildFile("assets/machine.xml").loadFileAsString());
    auto& editor = device.open();
    auto* button = widgetAt<ValueTreeWidget>(editor, "settings.support_page");
    ASSERT_NE(button, nullptr);
    button->runOnClick();

    const auto launched = stub.launched(1);
    ASSERT_EQ(launched.size(), 1);
    const juce::String address = "https://tessor.example/support/korvane?report=";
    ASSERT_TRUE(launched[0].startsWith(address)) << launched[0];

    const auto report = device.board->getSystemStats();
    const auto sent = juce::URL::removeEscapeChars(launched[0].substring(address.length()));
    EXPECT_EQ(sent, juce::Base64::toBase64(report.toRawUTF8(), report.getNumBytesAsUTF8()));
    juce::MemoryOutputStream decoded;
    ASSERT_TRUE(juce::Base64::convertFromBase64(decoded, sent));
    EXPECT_EQ(decoded.toString(), report);
}
} // namespace
} // namespace controllertest
