#pragma once

#include <juce_core/juce_core.h>

// The editor's built-in controller script: the hooks every editor state starts with, which the
// machine document's controller script may replace.
namespace DefaultControllerScript
{
const juce::String& text();
}
