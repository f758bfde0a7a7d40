#pragma once

#include <juce_core/juce_core.h>

// korvane-testhost instances [count ...]: resident memory and create-plus-prepare time per instance.
int runInstancesCommand(const juce::StringArray& args);
