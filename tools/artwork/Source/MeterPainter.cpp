/*
 * Draws one frame of an LED meter: a bezel and dark glass scaled from a single size unit, an
 * optional legend cut from the left, then evenly laid segments with a tick under each.
 * segmentColour fixes each position's hue, so lit and unlit segments differ only in brightness and
 * saturation.
 */
#include "MeterPainter.h"
#include "Palette.h"

namespace meter
{
juce::Colour segmentColour(int segment)
{
    // With 9 segments, index 8 is red, 6 and 7 are amber, and 0 to 5 are green.
    if (segment >= segments - 1)
        return palette::ledRed;
    if (segment >= segments - 3)
        return palette::ledAmber;
    return palette::ledGreen;
}

void paint(juce::Graphics& g, juce::Rectangle<float> widget, int litSegments, const juce::String& legend,
           const juce::Font& legendFont)
{
    // In wide windows the unit follows the height: a 74 x 39 widget gives min(74, 62.4) = 62.4, so
    // bezel and glass insets stay in proportion.
    const float unit = juce::jmin(widget.getWidth(), widget.getHeight() * 1.6f);
    const float corner = unit * 0.05f;

    // Bezel: the window is set into the panel, so its lower edge catches the light.
    auto bezel = widget.reduced(unit * 0.015f);
    g.setColour(palette::bevelLight);
    // The light copy, shifted one unit down, peeks out beneath the dark bezel drawn over it,
    // leaving a lit lower edge.
    g.fillRoundedRectangle(bezel.translated(0.0f, 1.0f), corner);
    g.setColour(palette::bevelDark);
    g.fillRoundedRectangle(bezel, corner);
    auto glass = bezel.reduced(unit * 0.025f);
    g.setColour(palette::window);
    g.fillRoundedRectangle(glass, corner * 0.7f);

    auto inner = glass.reduced(unit * 0.04f, glass.getHeight() * 0.18f);
    if (legend.isNotEmpty())
    {
        auto legendArea = inner.removeFromLeft(inner.getWidth() * 0.13f);
        g.setColour(palette::legendDim);
        g.setFont(legendFont);
        g.drawText(legend, legendArea, juce::Justification::centred, false);
        inner.removeFromLeft(unit * 0.02f);
    }

    const float gap = inner.getWidth() * 0.035f;
    // Eight gaps share the width with nine LEDs, so the row exactly fills inner.
    const float ledWidth = (inner.getWidth() - gap * (float) (segments - 1)) / (float) segments;
    const float tickSpace = inner.getHeight() * 0.22f;
    const float ledHeight = inner.getHeight() - tickSpace;
    for (int i = 0; i < segments; ++i)
    {
        const juce::Rectangle<float> led(inner.getX() + (float) i * (ledWidth + gap), inner.getY(), ledWidth,
                                         ledHeight);
        const auto colour = segmentColour(i);
        const float ledCorner = ledWidth * 0.2f;
        // litSegments counts from the left: 0 leaves every segment dim, and any value of 9 or more
        // lights them all.
        if (i < litSegments)
        {
            g.setColour(colour.withAlpha(0.25f));
            g.fillRoundedRectangle(led.expanded(ledWidth * 0.22f), ledCorner * 2.0f);
            g.setColour(colour);
            g.fillRoundedRectangle(led, ledCorner);
            g.setColour(juce::Colours::white.withAlpha(0.35f));
            g.fillRoundedRectangle(led.reduced(ledWidth * 0.22f, ledHeight * 0.08f)
                                       .withHeight(ledHeight * 0.3f),
                                   ledCorner);
        }
        else
        {
            g.setColour(colour.withMultipliedBrightness(0.22f).withMultipliedSaturation(0.7f));
            g.fillRoundedRectangle(led, ledCorner);
        }
        // Scale tick under every segment, longer at the ends and the middle.
        const bool major = i == 0 || i == segments / 2 || i == segments - 1;
        g.setColour(major ? palette::legendDim : palette::engraveLight);
        const float tickX = led.getCentreX();
        const float top = led.getBottom() + tickSpace * 0.35f;
        g.drawLine(tickX, top, tickX, top + tickSpace * (major ? 0.65f : 0.4f), juce::jmax(0.7f, ledWidth * 0.12f));
    }
}
} // namespace meter
