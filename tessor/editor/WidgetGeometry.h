#pragma once

#include <juce_core/juce_core.h>

// Positions, sizes and insets a document gives a widget, read as integers by the attribute
// rules (leading spaces, an optional '-', the leading decimal digits; anything else 0) and held
// to EditorLimits, so that no component edge, clip or rasterised outline can overflow. Values
// that are numbers already (set by code) are truncated; a non-finite one reads as 0.
namespace WidgetGeometry
{
// x or y: -maxWidgetCoordinate..maxWidgetCoordinate.
int position(const juce::var& value);

// width, height or an inset: 0..maxWidgetCoordinate.
int extent(const juce::var& value);
} // namespace WidgetGeometry
