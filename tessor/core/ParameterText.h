#pragma once

#include <functional>
#include <juce_data_structures/juce_data_structures.h>

// Display texts of parameter values from a property's ui-type, and their inverse for
// values a user types.
namespace ParameterText
{
// Runs the property's data-to-gui script on a value; supplied by the owner of the script state.
using NonlinearMap = std::function<float(const juce::ValueTree& node, float value)>;

juce::String toString(const juce::ValueTree& node, float value, const NonlinearMap& nonlinear);

// The value, in the parameter's own terms (0..1, an integer, or 0/1), whose text reads as
// the typed number; `current` when the text holds no number. `maximum` is the top of the
// parameter's own range.
float fromString(const juce::ValueTree& node, const juce::String& text, float current, float maximum,
                 bool isInteger, const NonlinearMap& nonlinear);
} // namespace ParameterText
