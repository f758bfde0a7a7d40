// The editor in a host built on neither JUCE nor a toolkit, which leaves X errors to Xlib's
// default handler (any X error ends it), on an X server no window manager ever served: there
// the atoms a window manager creates (WM_PROTOCOLS, WM_STATE, ...) do not exist, and a
// plug-in that used them as atom None would end the host.
#include "EditorOnScreen.h"
#include <gtest/gtest.h>

namespace
{
// The mono button's centre in "Box" at 1x, the design a fresh HOME opens.
constexpr const char* monoButton = "126,294";
} // namespace

TEST(EditorWithoutWindowManager, OpensPaintsAndTakesClicksInAHostWhereXErrorsAreFatal)
{
    const auto run = runSdkEditorUnderXvfb({ "--size", "--pixel", "10,10", "--click", monoButton, "--wait", "200" });

    // Otherwise this run proves nothing.
    ASSERT_TRUE(run.atoms.contains("WM_PROTOCOLS absent") && run.atoms.contains("WM_STATE absent"))
        << "precondition: the test's X server already knows the window manager's atoms\n"
        << run.output;
    EXPECT_FALSE(run.output.contains("X Error")) << run.output;
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.view, juce::Rectangle<int>(250, 438)) << run.output;
    EXPECT_EQ(run.window, juce::Rectangle<int>(40, 30, 250, 438)) << run.output;
    EXPECT_EQ(run.host, run.window) << run.output;
    // The host's window is black until the editor paints over it.
    ASSERT_EQ(run.pixels.size(), 1) << run.output;
    EXPECT_NE(run.pixelAt(10, 10), juce::Colours::black) << run.output;
    // The click reached the editor through the host's run loop, and the controller told the host.
    EXPECT_GE(run.edits, 1) << run.output;
}
