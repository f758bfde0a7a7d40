#include "KnobPainter.h"
#include "Palette.h"

namespace knob
{
namespace
{
juce::Rectangle<float> circle(juce::Point<float> centre, float radius)
{
    return { centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f };
}

void fillVertical(juce::Graphics& g, juce::Rectangle<float> area, juce::Colour top, juce::Colour bottom)
{
    g.setGradientFill(juce::ColourGradient(top, area.getX(), area.getY(), bottom, area.getX(),
                                           area.getBottom(), false));
    g.fillEllipse(area);
}
} // namespace

float angleFor(float proportion)
{
    return juce::MathConstants<float>::pi * (-0.75f + 1.5f * juce::jlimit(0.0f, 1.0f, proportion));
}

float radiusIn(juce::Rectangle<float> widget)
{
    return 0.36f * juce::jmin(widget.getWidth(), widget.getHeight());
}

juce::Point<float> pointAt(juce::Point<float> centre, float radius, float angle)
{
    return { centre.x + radius * std::sin(angle), centre.y - radius * std::cos(angle) };
}

void paint(juce::Graphics& g, juce::Rectangle<float> widget, float proportion)
{
    const auto c = widget.getCentre();
    const float r = radiusIn(widget);
    const float angle = angleFor(proportion);

    // Soft contact shadow, offset downwards as if lit from above.
    g.setColour(juce::Colours::black.withAlpha(0.45f));
    g.fillEllipse(circle(c.translated(0.0f, r * 0.05f), r * 1.03f));

    // Skirt. No knurling: every ridge would cost its edge pixels again in each of the 63 frames.
    fillVertical(g, circle(c, r), palette::skirtTop, palette::skirtBottom);

    // Metal cap: a raised rim and a slightly darker dished face.
    fillVertical(g, circle(c, r * 0.74f), palette::capTop, palette::capBottom);
    fillVertical(g, circle(c, r * 0.64f), palette::capBottom.brighter(0.25f), palette::capTop.darker(0.15f));

    // Pointer: a line across cap and skirt, with a dark edge so it reads on both.
    const juce::Line<float> pointer(pointAt(c, r * 0.26f, angle), pointAt(c, r * 0.95f, angle));
    g.setColour(juce::Colours::black.withAlpha(0.6f));
    g.drawLine(pointer, r * 0.12f);
    g.setColour(palette::accent);
    g.drawLine(pointer, r * 0.075f);
}

void paintScale(juce::Graphics& g, juce::Rectangle<float> widget, const juce::Array<ScaleMark>& marks,
                const juce::Font& font, float labelDistance)
{
    const auto c = widget.getCentre();
    const float r = radiusIn(widget);
    g.setFont(font);
    for (const auto& mark : marks)
    {
        const float a = angleFor(mark.proportion);
        const bool major = mark.text.isNotEmpty();
        g.setColour(major ? palette::legend : palette::legendDim);
        g.drawLine(juce::Line<float>(pointAt(c, r * 1.10f, a), pointAt(c, r * (major ? 1.24f : 1.17f), a)),
                   juce::jmax(0.8f, r * (major ? 0.035f : 0.025f)));
        if (! major)
            continue;
        const auto at = pointAt(c, r * labelDistance, a);
        const float w = (float) font.getStringWidthFloat(mark.text) + 4.0f;
        const float h = font.getHeight();
        g.drawText(mark.text, juce::Rectangle<float>(w, h).withCentre(at), juce::Justification::centred, false);
    }
}
} // namespace knob
