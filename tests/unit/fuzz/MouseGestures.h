#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// Left-button gestures delivered straight to a component, as its peer would deliver them; no
// display is needed (right clicks would open menus on the desktop, so there are none).
namespace fuzz::mouse
{
void click(juce::Component& component, juce::Point<float> at);

// Shows the value popups of every enabled slider under `root` in `parent`: without a display a
// popup cannot go on the desktop.
void keepPopupsIn(juce::Component& root, juce::Component& parent);

// Down at `from`, a drag through each point of `path`, up at the last one.
void drag(juce::Component& component, juce::Point<float> from, const std::vector<juce::Point<float>>& path);
} // namespace fuzz::mouse
