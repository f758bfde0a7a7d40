#include "ControllerFixture.h"
#include "ValueTreeWidget.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace controllertest
{
namespace
{
// A file of /proc: JUCE's streams take its length, 0, for its content.
juce::String procFile(const juce::String& path)
{
    std::ifstream in(path.toStdString());
    return juce::String(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

// Browsers that record how they were launched, first and only on PATH; no real one is ever run.
// Each launch appends "NAME URL" to the record, keeps its /proc stat line, waits `seconds`, then
// lists its descriptors (as the launched process: the shell replaces itself with ls).
class StubBrowsers
{
public:
    explicit StubBrowsers(const juce::StringArray& names, int seconds = 0) : savedPath(std::getenv("PATH"))
    {
        const auto dir = folder.path().getFullPathName();
        for (const auto& name : names)
        {
            auto stub = folder.write(name, "#!/bin/sh\n"
                                           "printf '%s %s\\n' \"${0##*/}\" \"$1\" >> '"
                                               + record().getFullPathName() + "'\n"
                                               "/bin/cat /proc/$$/stat > '" + dir + "/stat.'$$\n"
                                               "/bin/sleep " + juce::String(seconds) + "\n"
                                               "exec /bin/ls -l /proc/self/fd > '" + dir + "/fds.'$$\n");
            stub.setExecutePermission(true);
        }
        setenv("PATH", dir.toRawUTF8(), 1);
    }

    ~StubBrowsers() { setenv("PATH", savedPath.toRawUTF8(), 1); }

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

    // The stat lines of the launched processes: "PID (NAME) STATE PPID PGRP SESSION ...".
    juce::StringArray stats() const
    {
        juce::StringArray result;
        for (const auto& file : folder.path().findChildFiles(juce::File::findFiles, false, "stat.*"))
            result.add(file.loadFileAsString().trim());
        return result;
    }

    // The descriptors a launched process had, "N TARGET" each, once it has ended (empty while it
    // still runs), without the one ls itself opened on /proc/PID/fd.
    juce::StringArray descriptorsOf(const juce::String& pid) const
    {
        juce::StringArray result;
        for (const auto& line : juce::StringArray::fromLines(listing(pid).loadFileAsString()))
        {
            const auto target = line.fromFirstOccurrenceOf(" -> ", false, false);
            if (target.isNotEmpty() && !(target.startsWith("/proc/") && target.endsWith("/fd")))
                result.add(line.upToFirstOccurrenceOf(" -> ", false, false).fromLastOccurrenceOf(" ", false, false)
                           + " " + target);
        }
        return result;
    }

    juce::File listing(const juce::String& pid) const { return folder.path().getChildFile("fds." + pid); }

    bool hasEnded(const juce::String& pid) const
    {
        const auto stat = procFile("/proc/" + pid + "/stat");
        return stat.isEmpty() || stat.fromLastOccurrenceOf(")", false, false).trim().startsWith("Z");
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

// The processes whose parent is this one, zombies included.
juce::StringArray childrenOfThisProcess()
{
    juce::StringArray children;
    const auto self = juce::String(getpid());
    for (const auto& entry : juce::File("/proc").findChildFiles(juce::File::findDirectories, false))
    {
        if (!entry.getFileName().containsOnly("0123456789"))
            continue;
        const auto stat = procFile(entry.getChildFile("stat").getFullPathName());
        const auto fields = juce::StringArray::fromTokens(stat.fromLastOccurrenceOf(")", false, false).trim(), " ", "");
        if (fields.size() > 1 && fields[1] == self)
            children.add(stat.trim());
    }
    return children;
}

TEST_F(ControllerTest, OpenUrlLaunchesWebAndMailAddressesAsJucesUrlTextAndNothingElse)
{
    StubBrowsers stub({ "xdg-open" });
    Device device(machineDocument(fixtureControllerSection()));
    auto& editor = device.open();

    const char* const refused[] = {
        "file:///etc/passwd", "javascript:alert(1)", "/usr/bin/xterm", "xdg-open", "", "-https://example.com/",
        "https://example.com/\\nsecond", "https://example.com/\\tx", "https://example.com/\\127x",
    };
    for (const auto* url : refused)
        editor.runLuaCode(juce::String("openUrl(\"") + url + "\")");

    // No shell sees the text, so quotes and "$" are text like any other; query values are
    // escaped afresh, as a juce::URL writes them.
    struct Case
    {
        const char* url;
        const char* received;
    };
    const Case launched[] = {
        { "https://support.example/ticket?product=fixture&stats=YWJj%2B/9=&x=%20",
          "https://support.example/ticket?product=fixture&stats=YWJj%2B%2F9%3D&x=%20" },
        { "http://example.com/", "http://example.com/" },
        { "HTTPS://EXAMPLE.COM/UPPER", "HTTPS://EXAMPLE.COM/UPPER" },
        { "mailto:help@example.com?subject=a%20b", "mailto:help@example.com?subject=a%20b" },
        { "https://example.com/$(touch pwned)'`\\\"", "https://example.com/$(touch pwned)'`\"" },
    };
    juce::StringArray expected;
    for (const auto& c : launched)
    {
        editor.runLuaCode(juce::String("openUrl(\"") + c.url + "\")");
        expected.add(juce::String("xdg-open ") + c.received);
    }
    expected.sort(false);
    EXPECT_EQ(stub.launched(expected.size()), expected);
}

// What a support page reads from its query: the report travels as %2B, %2F and %3D and decodes
// back to the very bytes.
TEST_F(ControllerTest, AReportInTheQueryDecodesBackFromWhatTheBrowserReceives)
{
    StubBrowsers stub({ "xdg-open" });
    Device device(machineDocument(fixtureControllerSection()));
    auto& editor = device.open();
    // "\251\255\0" encodes as "+/8=": every character a query changes.
    editor.runLuaCode("openUrl('https://support.example/t?report=' .. toBase64('\\251\\255'):gsub('%+', '%%2B'))");

    const auto launched = stub.launched(1);
    ASSERT_EQ(launched.size(), 1);
    EXPECT_EQ(launched[0], "xdg-open https://support.example/t?report=%2B%2F8%3D");
    juce::MemoryOutputStream decoded;
    ASSERT_TRUE(juce::Base64::convertFromBase64(decoded, juce::URL::removeEscapeChars(
                                                             launched[0].fromFirstOccurrenceOf("report=", false, false))));
    EXPECT_EQ(decoded.getDataSize(), 2u);
    EXPECT_EQ(juce::String::toHexString(decoded.getData(), (int) decoded.getDataSize()), "fb ff");
}

// Without xdg-open, the first present of JUCE's further browsers, in JUCE's order, and only it.
TEST_F(ControllerTest, WithoutXdgOpenTheFirstOfJucesFurtherBrowsersOpensTheAddress)
{
    if (juce::File("/etc/alternatives/x-www-browser").exists())
        GTEST_SKIP() << "this machine's own browser would come first";
    struct Case
    {
        juce::StringArray present;
        const char* expected;
    };
    for (const auto& c : { Case { { "konqueror", "chromium-browser", "firefox", "mozilla" }, "firefox" },
                           Case { { "konqueror", "opera", "google-chrome" }, "google-chrome" },
                           Case { { "konqueror" }, "konqueror" } })
    {
        StubBrowsers stub(c.present);
        Device device(machineDocument(fixtureControllerSection()));
        device.open().runLuaCode("openUrl('https://example.com/')");
        EXPECT_EQ(stub.launched(1), juce::StringArray(juce::String(c.expected) + " https://example.com/"));
    }
}

// The launched browser gets none of the host's descriptors (a socket of the host here), runs in
// a session of its own, is started without waiting for it to end, and is never left as this
// process's child, neither while it runs nor once it has ended after its editor closed.
TEST_F(ControllerTest, TheLaunchedBrowserHasOnlyDescriptorsZeroToTwoItsOwnSessionAndIsNoChildOfTheHost)
{
    int hostSocket[2];
    ASSERT_EQ(pipe(hostSocket), 0); // not close-on-exec, as many a host's descriptors are
    StubBrowsers stub({ "xdg-open" }, 1);
    {
        Device device(machineDocument(fixtureControllerSection()));
        device.open().runLuaCode("openUrl('https://example.com/')");
        ASSERT_EQ(stub.launched(1).size(), 1);
        EXPECT_EQ(childrenOfThisProcess(), juce::StringArray()) << "while it runs";
    }
    const auto stat = stub.stats();
    ASSERT_EQ(stat.size(), 1);
    const auto pid = stat[0].upToFirstOccurrenceOf(" ", false, false);
    const auto fields = juce::StringArray::fromTokens(stat[0].fromLastOccurrenceOf(")", false, false).trim(), " ", "");
    EXPECT_TRUE(stub.descriptorsOf(pid).isEmpty()) << "the launch was waited for";

    for (int waited = 0; waited < 5000 && !stub.hasEnded(pid); waited += 20)
        juce::Thread::sleep(20);
    ASSERT_TRUE(stub.hasEnded(pid));
    EXPECT_EQ(fields[3], pid) << "its session: " << stat[0];
    EXPECT_EQ(stub.descriptorsOf(pid).joinIntoString("|"),
              "0 /dev/null|1 " + stub.listing(pid).getFullPathName() + "|2 /dev/null");
    EXPECT_EQ(childrenOfThisProcess(), juce::StringArray()) << "after it ended";
    close(hostSocket[0]);
    close(hostSocket[1]);
}

// The shipped "OPEN SUPPORT PAGE" button, clicked: what reaches the browser is the support address
// whose last parameter, read as a page reads a query, is the Base64 of this editor's system report,
// which decodes back to the report.
TEST_F(ControllerTest, TheShippedSupportButtonSendsTheReportIntact)
{
    StubBrowsers stub({ "xdg-open" });
    Device device(juce::File(KORVANE_SOURCE_DIR).getChildFile("assets/machine.xml").loadFileAsString());
    auto& editor = device.open();
    auto* button = widgetAt<ValueTreeWidget>(editor, "settings.support_page");
    ASSERT_NE(button, nullptr);
    button->runOnClick();

    const auto launched = stub.launched(1);
    ASSERT_EQ(launched.size(), 1);
    const juce::String address = "xdg-open https://tessor.example/support/korvane?report=";
    ASSERT_TRUE(launched[0].startsWith(address)) << launched[0];

    const auto report = device.board->getSystemStats();
    const auto value = launched[0].substring(address.length());
    EXPECT_FALSE(value.containsAnyOf("+/=")) << value;
    const auto sent = juce::URL::removeEscapeChars(value);
    EXPECT_EQ(sent, juce::Base64::toBase64(report.toRawUTF8(), report.getNumBytesAsUTF8()));
    juce::MemoryOutputStream decoded;
    ASSERT_TRUE(juce::Base64::convertFromBase64(decoded, sent));
    EXPECT_EQ(decoded.toString(), report);
}
} // namespace
} // namespace controllertest
