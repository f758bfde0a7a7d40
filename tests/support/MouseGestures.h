#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// Mouse events delivered straight to a component, as its peer would deliver them; no display
// is needed (right clicks would open menus on the desktop, so gestures use the left button).
namespace testsupport::mouse
{
// An event at `at` on the component, of a gesture that went down at `downAt`.
juce::MouseEvent event(juce::Component& component, juce::Point<float> at, juce::Point<float> downAt, bool dragged,
                       juce::ModifierKeys buttons = juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier),
                       int clicks = 1);

void click(juce::Component& component, juce::Point<float> at);

// Shows the value popups of every enabled slider under `root` in `parent`: without a display a
// popup cannot go on the desktop.
void keepPopupsIn(juce::Component& root, juce::Component& parent);

// Down at `from`, a drag through each point of `path`, up at the last one.
void drag(juce::Component& component, juce::Point<float> from, const std::vector<juce::Point<float>>& path);
} // namespace testsupport::mouse
