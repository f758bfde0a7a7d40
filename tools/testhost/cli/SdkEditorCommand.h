#pragma once

#include <juce_core/juce_core.h>

// korvane-testhost sdk-editor [--at X,Y] [action ...]: the plug-in's editor in a host made of
// the VST3 SDK's interfaces and plain Xlib, which leaves X errors fatal (usage in SdkEditorCommand.cpp).
int runSdkEditorCommand(const juce::StringArray& args);
