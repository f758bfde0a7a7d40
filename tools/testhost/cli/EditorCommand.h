#pragma once

#include <juce_core/juce_core.h>

// korvane-testhost editor [--at X,Y] [action ...]: the plug-in's editor in a real window
// under the X server of $DISPLAY, driven by a script of actions (usage in EditorCommand.cpp).
int runEditorCommand(const juce::StringArray& args);
