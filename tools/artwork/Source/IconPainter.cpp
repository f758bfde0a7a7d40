/*
 * Paints the square icon in one pass: a rounded gradient tile, then the shared knob and meter
 * painters at fixed positions, then the brand word along the bottom.
 */
#include "IconPainter.h"
#include "KnobPainter.h"
#include "MeterPainter.h"
#include "Palette.h"

namespace icon
{
void paint(juce::Graphics& g, const ArtFonts& fonts)
{
    const juce::Rectangle<float> area(0.0f, 0.0f, (float) size, (float) size);
    // A 24-unit inset leaves a 976-unit tile with a 190 corner radius, and the bevel line sits 3
    // units further in.
    const auto tile = area.reduced(24.0f);
    const float corner = 190.0f;
    g.setGradientFill(juce::ColourGradient(palette::panelTop.brighter(0.1f), 0.0f, tile.getY(),
                                           palette::panelBottom.darker(0.2f), 0.0f, tile.getBottom(), false));
    g.fillRoundedRectangle(tile, corner);
    g.setColour(palette::bevelLight);
    g.drawRoundedRectangle(tile.reduced(3.0f), corner - 3.0f, 6.0f);

    knob::paint(g, { 232.0f, 110.0f, 560.0f, 560.0f }, 0.72f);
    meter::paint(g, { 222.0f, 668.0f, 580.0f, 110.0f }, 7, {}, fonts.label(40.0f));

    g.setColour(palette::legend);
    g.setFont(fonts.brand(112.0f));
    g.drawText("KORVANE", juce::Rectangle<float>(0.0f, 800.0f, (float) size, 130.0f), juce::Justification::centred,
               false);
}
} // namespace icon
