/*
 * Paints push-button artwork with gradient caps and translucent edge highlights. The latch has a
 * status LED above a cap sunk in a dark well; the settings button is a round cap with a gear drawn
 * on it. Every dimension scales with the smaller side of the widget, so the same code works at
 * both densities. The engaged or pressed state darkens the cap top and moves the cap down, which
 * makes it look pushed in.
 */
#include "ButtonPainter.h"
#include "Palette.h"

namespace buttons
{
namespace
{
void fillCap(juce::Graphics& g, juce::Rectangle<float> cap, float corner, bool down)
{
    // Pressing darkens the top more than the bottom, which flattens the gradient of a pushed cap.
    const auto top = down ? palette::capTop.darker(0.35f) : palette::capTop;
    const auto bottom = down ? palette::capBottom.darker(0.2f) : palette::capBottom;
    g.setGradientFill(juce::ColourGradient(top, cap.getX(), cap.getY(), bottom, cap.getX(), cap.getBottom(),
                                           false));
    g.fillRoundedRectangle(cap, corner);
    g.setColour(juce::Colours::white.withAlpha(down ? 0.05f : 0.14f));
    // Insetting by half a pixel keeps the outline inside the cap's filled edge.
    g.drawRoundedRectangle(cap.reduced(0.5f), corner, 0.8f);
}
} // namespace

void paintLed(juce::Graphics& g, juce::Point<float> centre, float radius, bool lit)
{
    const auto area = juce::Rectangle<float>(radius * 2.0f, radius * 2.0f).withCentre(centre);
    g.setColour(palette::bevelDark);
    // A dark rim 35% of the radius wider sits under the lens in both states.
    g.fillEllipse(area.expanded(radius * 0.35f));
    if (lit)
    {
        g.setColour(palette::accent.withAlpha(0.3f));
        // When lit, a faint accent halo is drawn out to 1.9 radii before the lens itself.
        g.fillEllipse(area.expanded(radius * 0.9f));
        // The final true makes the gradient radial, centred slightly above the lens centre, so the
        // lit LED has a highlight.
        g.setGradientFill(juce::ColourGradient(palette::accent.brighter(0.6f), centre.x, centre.y - radius * 0.3f,
                                               palette::accent, centre.x, centre.y + radius, true));
    }
    else
    {
        g.setColour(palette::accentDim);
    }
    g.fillEllipse(area);
}

void paintLatch(juce::Graphics& g, juce::Rectangle<float> widget, bool engaged)
{
    // For a 40 by 60 widget, unit is 40, the LED radius is 3 and the well corner is 3.6.
    const float unit = juce::jmin(widget.getWidth(), widget.getHeight());
    auto area = widget.reduced(widget.getWidth() * 0.08f, widget.getHeight() * 0.04f);
    const float ledRadius = unit * 0.075f;
    const auto ledCentre = juce::Point<float>(area.getCentreX(), area.getY() + ledRadius * 1.6f);
    paintLed(g, ledCentre, ledRadius, engaged);

    // The well begins 3.8 LED radii below the top of the area, which leaves room for the LED and a
    // gap beneath it.
    auto well = area.withTrimmedTop(ledRadius * 3.8f);
    const float corner = unit * 0.09f;
    g.setColour(palette::bevelDark);
    g.fillRoundedRectangle(well, corner);
    g.setColour(palette::bevelLight);
    // A light line just below the well, inset by the corner radius, acts as the lower bevel
    // highlight.
    g.drawLine(well.getX() + corner, well.getBottom() + 0.5f, well.getRight() - corner, well.getBottom() + 0.5f, 0.8f);

    // A latched cap sits lower in its well.
    auto cap = well.reduced(unit * 0.06f);
    if (engaged)
        cap = cap.reduced(unit * 0.015f).translated(0.0f, unit * 0.025f);
    else
        cap = cap.withTrimmedBottom(unit * 0.03f);
    fillCap(g, cap, corner * 0.8f, engaged);
    g.setColour(engaged ? palette::accent.withAlpha(0.9f) : palette::legendDim);
    const float barWidth = cap.getWidth() * 0.36f;
    // The bar is at least one pixel tall, so it stays visible at small sizes.
    g.fillRoundedRectangle(juce::Rectangle<float>(barWidth, juce::jmax(1.0f, unit * 0.04f)).withCentre(cap.getCentre()),
                           unit * 0.02f);
}

juce::Path gear(juce::Point<float> centre, float radius)
{
    juce::Path path;
    constexpr int teeth = 8;
    const float inner = radius * 0.74f;
    // Eight teeth with four vertices each give 32 points around the outline.
    for (int i = 0; i < teeth * 4; ++i)
    {
        // Each tooth: rise, top, fall, root; four corners per tooth.
        const int phase = i % 4;
        // Phases 1 and 2 sit on the outer radius and form the tooth top; phases 0 and 3 sit on the
        // inner radius.
        const float r = (phase == 1 || phase == 2) ? radius : inner;
        // Angles run clockwise from straight up, because x uses sine and y subtracts cosine; the
        // half-step offset puts i = 0 at minus pi/32, so the first tooth is centred on the top.
        const float a = juce::MathConstants<float>::twoPi * ((float) i - 0.5f) / (float) (teeth * 4);
        const juce::Point<float> p(centre.x + r * std::sin(a), centre.y - r * std::cos(a));
        if (i == 0)
            path.startNewSubPath(p);
        else
            path.lineTo(p);
    }
    path.closeSubPath();
    const float hole = radius * 0.34f;
    path.addEllipse(centre.x - hole, centre.y - hole, hole * 2.0f, hole * 2.0f);
    // Even-odd filling cuts the centre ellipse out of the gear, leaving a hole.
    path.setUsingNonZeroWinding(false);
    return path;
}

void paintSettings(juce::Graphics& g, juce::Rectangle<float> widget, bool pressed)
{
    const auto c = widget.getCentre();
    // The outer ring is 84% of the smaller side across.
    const float r = 0.42f * juce::jmin(widget.getWidth(), widget.getHeight());
    const auto ring = juce::Rectangle<float>(r * 2.0f, r * 2.0f).withCentre(c);
    g.setColour(juce::Colours::black.withAlpha(0.45f));
    // A translucent black shadow, shifted down and slightly enlarged, sits under the ring.
    g.fillEllipse(ring.translated(0.0f, r * 0.06f).expanded(r * 0.06f));
    g.setColour(palette::bevelDark);
    g.fillEllipse(ring);

    auto cap = ring.reduced(r * 0.12f);
    if (pressed)
        cap = cap.reduced(r * 0.03f).translated(0.0f, r * 0.04f);
    const auto top = pressed ? palette::capTop.darker(0.35f) : palette::capTop;
    g.setGradientFill(juce::ColourGradient(top, cap.getX(), cap.getY(), palette::capBottom, cap.getX(),
                                           cap.getBottom(), false));
    g.fillEllipse(cap);
    g.setColour(juce::Colours::white.withAlpha(pressed ? 0.05f : 0.14f));
    g.drawEllipse(cap.reduced(0.5f), 0.8f);

    g.setColour(pressed ? palette::accent : palette::legend);
    // The gear is half the ring radius and drawn in the accent colour while pressed.
    g.fillPath(gear(cap.getCentre(), r * 0.5f));
}
} // namespace buttons
