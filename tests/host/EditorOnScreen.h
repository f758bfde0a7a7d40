#pragma once

#include <juce_graphics/juce_graphics.h>

// One run of `korvane-testhost editor` in a process of its own (the plug-in's desktop zoom is
// process-wide) under a private Xvfb with a fresh HOME (tools/testhost/with-xvfb.sh).
struct EditorOnScreen
{
    int exitCode = -1;
    juce::String output; // standard output and error, for failure messages

    // From --size: the view size the host took from the plug-in, the plug-in's X window and
    // the host's top-level window on the screen.
    juce::Rectangle<int> view, window, host;
    juce::StringArray pixels;  // "X Y RRGGBB" per --pixel
    juce::StringArray grabbed; // "FILE W H" per --grab
};

// `script` is the editor command's arguments after "editor" (see tools/testhost/cli/EditorCommand.cpp).
EditorOnScreen runEditorUnderXvfb(const juce::StringArray& script);

// The same command with no display at all.
EditorOnScreen runEditorWithoutDisplay(const juce::StringArray& script);
