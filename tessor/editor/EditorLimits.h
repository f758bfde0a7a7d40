#pragma once

// One set of bounds keeps a damaged document, a stored setting or a script from handing JUCE
// geometry it cannot draw. They nest: a widget at the document bound, in an editor at its
// largest, under the top zoom, stays exactly inside what the drawing bridge accepts, and no
// shipped design comes near any of them (the largest is 754 px wide, the top zoom 2x).
namespace EditorLimits
{
// Positions, sizes and insets a machine document gives a widget, in editor pixels: positions
// are clamped to ±maxWidgetCoordinate, sizes and insets to 0..maxWidgetCoordinate.
constexpr int maxWidgetCoordinate = 8192;

// The editor's size, per side, in editor pixels. A root panel with a non-positive side, or no
// design to open, gives the fallback size.
constexpr int maxEditorSide = 2048;
constexpr int fallbackEditorWidth = 400;
constexpr int fallbackEditorHeight = 300;

// Zoom factors a script may set: finite, from minZoom to maxZoom; others are ignored, not
// clamped. The on-screen editor is therefore at most maxEditorSide * maxZoom = 8192 px a side.
// Below minZoom an editor shrinks until no control can be reached to undo the zoom, and near 0
// JUCE's paint overflows its integer rectangles.
constexpr float maxZoom = 4.0f;
constexpr float minZoom = 1.0f / maxZoom;

// Any coordinate or extent a script draws, in device pixels after the context's transform
// (maxWidgetCoordinate at maxZoom). Beyond it a shape is not drawn: JUCE rasterises a whole
// outline before clipping, and its fixed-point edge tables break at 2^23 px.
constexpr float maxDevicePixels = 32768.0f;

// How long one top-level script call of the editor may run before it is stopped.
constexpr int scriptBudgetMilliseconds = 250;
} // namespace EditorLimits
