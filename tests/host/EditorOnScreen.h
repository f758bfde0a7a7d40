#pragma once

#include <juce_graphics/juce_graphics.h>
#include <vector>

// One run of `korvane-testhost editor` in a process of its own (the plug-in's desktop zoom is
// process-wide) under a private Xvfb with a fresh HOME (tools/testhost/with-xvfb.sh).
struct EditorOnScreen
{
    int exitCode = -1;
    juce::String output; // standard output and error, for failure messages

    // From --size: the view size the host took from the plug-in, the plug-in's X window and
    // the host's top-level window on the screen; the last --size, and each one in order.
    juce::Rectangle<int> view, window, host;
    std::vector<juce::Rectangle<int>> views, windows, hosts;
    juce::StringArray pixels;  // "X Y RRGGBB" per --pixel
    juce::StringArray grabbed; // "FILE W H" per --grab
    juce::StringArray params;  // "NAME VALUE TEXT" per --param
    juce::StringArray atoms;   // sdk-editor: "NAME present|absent", checked before the module loads
    int edits = -1;            // sdk-editor: the performEdit calls the plug-in made to the host

    // The colour --pixel read at (x, y), or transparent black when it was not read.
    juce::Colour pixelAt(int x, int y) const;
};

// `script` is the editor command's arguments after "editor" (see tools/testhost/cli/EditorCommand.cpp).
EditorOnScreen runEditorUnderXvfb(const juce::StringArray& script);

// The same with HOME at `home` instead of a fresh folder, so that runs can share a settings file.
EditorOnScreen runEditorUnderXvfb(const juce::File& home, const juce::StringArray& script);

// The same again with the source tree's assets folder looking empty to the module, so that it
// opens its embedded copy of the document and strips (tools/testhost/without-folder.sh).
EditorOnScreen runEditorWithoutAssetsFolder(const juce::File& home, const juce::StringArray& script);

// What a command run with the assets folder hidden that way finds in that folder (a check of the
// mechanism itself): the names of its files, one a line.
juce::String listAssetsFolderWhileHidden();

// `script` is the sdk-editor command's arguments (see tools/testhost/cli/SdkEditorCommand.cpp):
// the editor in a host of the SDK's interfaces and plain Xlib that leaves X errors fatal, under
// a private Xvfb no window manager ever served.
EditorOnScreen runSdkEditorUnderXvfb(const juce::StringArray& script);

// The same command with no display at all.
EditorOnScreen runEditorWithoutDisplay(const juce::StringArray& script);
