// The editor as a DAW shows it: opened through the built .vst3 and JUCE's VST3 hosting in a
// real window on an X server, each case in a test-host process and an Xvfb of its own.
#include "EditorOnScreen.h"
#include "TempFolder.h"
#include <gtest/gtest.h>

namespace
{
// JUCE's host never makes its editor smaller than this: a view of no size shows at this size.
constexpr int hostFloor = 10;

// What every opened editor must show, whatever its size: the plug-in's X window sits at the
// host window's top-left, is exactly the view size the plug-in reported, and is not empty.
// The editor's own size, once fixed, is asserted on `run.view` by the cases below.
void expectWindowMatchesView(const EditorOnScreen& run, juce::Point<int> hostTopLeft)
{
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_GT(run.view.getWidth(), hostFloor) << run.output;
    EXPECT_GT(run.view.getHeight(), hostFloor) << run.output;
    EXPECT_EQ(run.window.getWidth(), run.view.getWidth()) << run.output;
    EXPECT_EQ(run.window.getHeight(), run.view.getHeight()) << run.output;
    EXPECT_EQ(run.window.getPosition(), hostTopLeft) << run.output;
    EXPECT_EQ(run.host, run.window) << run.output;
}
} // namespace

TEST(EditorOnScreen, PluginWindowHasTheViewSizeTheHostSees)
{
    const auto run = runEditorUnderXvfb({ "--size" });
    expectWindowMatchesView(run, { 40, 30 });
}

TEST(EditorOnScreen, WindowPlacedElsewhereKeepsItsSizeAndFollowsTheHost)
{
    const auto run = runEditorUnderXvfb({ "--at", "700,450", "--size" });
    expectWindowMatchesView(run, { 700, 450 });
}

TEST(EditorOnScreen, GrabShowsTheEditorAreaAsTheScreenHasIt)
{
    const testsupport::TempFolder folder;
    const auto png = folder.path().getChildFile("editor.png");

    const auto run = runEditorUnderXvfb({ "--size", "--pixel", "0,0", "--pixel", "3,2", "--grab",
                                          png.getFullPathName() });
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(run.grabbed.size(), 1) << run.output;
    ASSERT_EQ(run.pixels.size(), 2) << run.output;

    const auto image = juce::ImageFileFormat::loadFrom(png);
    ASSERT_TRUE(image.isValid()) << run.output;
    EXPECT_EQ(image.getWidth(), run.view.getWidth());
    EXPECT_EQ(image.getHeight(), run.view.getHeight());
    // The same screen read two ways: single pixels and the grabbed area agree.
    for (const auto& pixel : run.pixels)
    {
        const auto words = juce::StringArray::fromTokens(pixel, " ", "");
        const auto colour = image.getPixelAt(words[0].getIntValue(), words[1].getIntValue());
        EXPECT_EQ(colour.toDisplayString(false).toUpperCase(), words[2]) << pixel;
    }
}

TEST(EditorOnScreen, WithoutDisplayTheCommandFailsCleanly)
{
    const auto run = runEditorWithoutDisplay({ "--size" });
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_TRUE(run.output.contains("no X display")) << run.output;
    EXPECT_TRUE(run.view.isEmpty()) << run.output;
}

TEST(EditorOnScreen, MalformedScriptIsRefusedBeforeAnythingOpens)
{
    for (const auto& script : { juce::StringArray { "--click", "12" }, juce::StringArray { "--wait" },
                                            juce::StringArray { "--jump" }, juce::StringArray { "--at", "x,1" },
                                            juce::StringArray { "--set", "Mono" }, juce::StringArray { "--set", "Mono=on" },
                                            juce::StringArray { "--drag", "1,2,3" }, juce::StringArray { "--play", "1s" },
                                            juce::StringArray { "--param" } })
    {
        const auto run = runEditorWithoutDisplay(script);
        EXPECT_EQ(run.exitCode, 2) << script.joinIntoString(" ") << "\n" << run.output;
    }
}
