#pragma once

#include <juce_data_structures/juce_data_structures.h>

// A panel the size of the shipped editor holding 26 widgets of the kinds the shipped designs use:
// knobs, faders, meters and image buttons with their strips, and the script-drawn text buttons and
// labels of the overlays.
juce::ValueTree shippedKindsPanel();
