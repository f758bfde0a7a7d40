/*
 * Draws a toggle switch in either position: a recessed plate, a metal bushing at the centre and a
 * tapered lever with a ball tip. Every size is a fraction of the widget's width or height, so the
 * drawing scales with any widget.
 */
#include "SwitchPainter.h"
#include "Palette.h"

namespace toggleswitch
{
void paint(juce::Graphics& g, juce::Rectangle<float> widget, bool up)
{
    const auto c = widget.getCentre();
    const float w = widget.getWidth();
    const float h = widget.getHeight();

    // For a 48 x 78 widget the plate is about 30.7 x 73.3, the bushing radius is 12 and the lever
    // is about 26.5 long.
    auto plate = juce::Rectangle<float>(w * 0.64f, h * 0.94f).withCentre(c);
    const float corner = w * 0.1f;
    g.setColour(palette::bevelLight);
    g.fillRoundedRectangle(plate.translated(0.0f, 1.0f), corner);
    g.setColour(palette::bevelDark);
    g.fillRoundedRectangle(plate, corner);
    g.setColour(palette::window.brighter(0.08f));
    g.fillRoundedRectangle(plate.reduced(w * 0.04f), corner * 0.7f);

    // Threaded bushing.
    const float nut = w * 0.25f;
    const auto nutArea = juce::Rectangle<float>(nut * 2.0f, nut * 2.0f).withCentre(c);
    g.setGradientFill(juce::ColourGradient(palette::metalLight.darker(0.2f), nutArea.getX(), nutArea.getY(),
                                           palette::metalDark.darker(0.4f), nutArea.getRight(),
                                           nutArea.getBottom(), false));
    g.fillEllipse(nutArea);
    g.setColour(palette::bevelDark);
    g.fillEllipse(nutArea.reduced(nut * 0.36f));

    // Lever: tapers from the bushing to a ball tip.
    const float direction = up ? -1.0f : 1.0f;
    const float length = h * 0.34f;
    const float baseHalf = w * 0.07f;
    const float tipHalf = w * 0.10f;
    const juce::Point<float> tip(c.x, c.y + direction * length);
    juce::Path lever;
    lever.startNewSubPath(c.x - baseHalf, c.y);
    lever.lineTo(tip.x - tipHalf, tip.y);
    lever.lineTo(tip.x + tipHalf, tip.y);
    lever.lineTo(c.x + baseHalf, c.y);
    lever.closeSubPath();
    const float ball = w * 0.13f;
    lever.addEllipse(tip.x - ball, tip.y - ball, ball * 2.0f, ball * 2.0f);

    g.setColour(juce::Colours::black.withAlpha(0.5f));
    // The shadow is the same path offset right and down, filled first so the lever covers all but
    // its edge.
    g.fillPath(lever, juce::AffineTransform::translation(w * 0.05f, h * 0.025f));
    // The gradient runs across the lever, light on the left, so it looks rounded.
    g.setGradientFill(juce::ColourGradient(palette::metalLight, c.x - tipHalf, c.y, palette::metalDark,
                                           c.x + tipHalf * 1.4f, c.y, false));
    g.fillPath(lever);
    g.setColour(juce::Colours::white.withAlpha(0.5f));
    // A small highlight sits toward the ball's upper left.
    g.fillEllipse(tip.x - ball * 0.55f, tip.y - ball * 0.6f, ball * 0.6f, ball * 0.5f);
}
} // namespace toggleswitch
