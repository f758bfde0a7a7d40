/*
 * Paints the fixed face plate that sits behind the controls. Each public paint method fills the
 * plate, adds screws or rack ears, then places brand text, legends and knob scales using strip
 * rectangles looked up in the layout, so moving a strip also moves its labels. All coordinates are
 * 72-dpi units, and the caller's Graphics transform does any scaling.
 */
#include "PanelPainter.h"
#include "KnobPainter.h"
#include "Palette.h"

// Only a reference is kept, so the ArtFonts must outlive the painter.
PanelPainter::PanelPainter(const ArtFonts& artFonts) : fonts(artFonts) {}

void PanelPainter::plate(juce::Graphics& g, juce::Rectangle<float> area) const
{
    g.setGradientFill(juce::ColourGradient(palette::panelTop, 0.0f, area.getY(), palette::panelBottom, 0.0f,
                                           area.getBottom(), false));
    g.fillRect(area);
    // Folded edge: light along the top and left, dark along the bottom and right.
    g.setColour(palette::bevelLight);
    // The bottom and right strips are drawn last, so the top-right and bottom-left corner pixels
    // end up dark.
    g.fillRect(area.withHeight(1.0f));
    g.fillRect(area.withWidth(1.0f));
    g.setColour(palette::bevelDark);
    g.fillRect(area.withTop(area.getBottom() - 1.0f));
    g.fillRect(area.withLeft(area.getRight() - 1.0f));
}

void PanelPainter::screw(juce::Graphics& g, juce::Point<float> centre, float radius, float slotAngle) const
{
    const auto head = juce::Rectangle<float>(radius * 2.0f, radius * 2.0f).withCentre(centre);
    g.setColour(palette::bevelDark);
    // A dark ring 20% wider than the head frames it. The slot crosses the centre along slotAngle
    // for 1.5 radii and is never thinner than 0.8.
    g.fillEllipse(head.expanded(radius * 0.2f));
    g.setGradientFill(juce::ColourGradient(palette::metalLight.darker(0.3f), head.getX(), head.getY(),
                                           palette::metalDark.darker(0.6f), head.getRight(), head.getBottom(),
                                           false));
    g.fillEllipse(head);
    const juce::Point<float> offset(radius * 0.75f * std::cos(slotAngle), radius * 0.75f * std::sin(slotAngle));
    g.setColour(palette::bevelDark);
    g.drawLine(juce::Line<float>(centre - offset, centre + offset), juce::jmax(0.8f, radius * 0.3f));
}

void PanelPainter::legend(juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                          const juce::Font& font, juce::Justification justification, juce::Colour colour) const
{
    g.setFont(font);
    // The default Colour() is transparent, so omitting the colour, or passing any transparent one,
    // gives the standard legend colour.
    g.setColour(colour.isTransparent() ? palette::legend : colour);
    g.drawText(text, area, justification, false);
}

void PanelPainter::engravedLine(juce::Graphics& g, juce::Line<float> line) const
{
    g.setColour(palette::engraveDark);
    // A dark line with a lighter one a unit below reads as a groove cut into the plate.
    g.drawLine(line, 1.0f);
    g.setColour(palette::engraveLight);
    g.drawLine(juce::Line<float>(line.getStart().translated(0.0f, 1.0f), line.getEnd().translated(0.0f, 1.0f)),
               0.8f);
}

void PanelPainter::chipBadge(juce::Graphics& g, juce::Rectangle<float> area) const
{
    // A small DIP package: the converter chip the effect is modelled on.
    const float pinLength = area.getWidth() * 0.16f;
    // Pins take 16% of the width on each side. For the 34 x 72 badge this leaves a body about 23
    // wide, and 7 pins give a pitch of about 10.3.
    auto body = area.reduced(pinLength, 0.0f);
    constexpr int pins = 7;
    const float pitch = body.getHeight() / (float) pins;
    g.setColour(palette::metalDark);
    for (int i = 0; i < pins; ++i)
    {
        const float y = body.getY() + pitch * ((float) i + 0.3f);
        // Each pin is one unit longer than its gap so it tucks under the body, which is filled
        // afterwards.
        g.fillRect(area.getX(), y, pinLength + 1.0f, pitch * 0.4f);
        g.fillRect(body.getRight() - 1.0f, y, pinLength + 1.0f, pitch * 0.4f);
    }
    g.setColour(palette::bevelDark);
    g.fillRoundedRectangle(body, 1.5f);
    g.setColour(palette::engraveLight);
    g.drawRoundedRectangle(body.reduced(0.5f), 1.5f, 0.8f);
    g.fillEllipse(body.getX() + 3.0f, body.getY() + 3.0f, 3.0f, 3.0f); // pin-1 mark

    g.saveState();
    // The context turns a quarter turn about the body's centre, and the text box is the body
    // turned the same way. Under the transform, the box lands back on the body and the label runs
    // along its long side. restoreState then undoes the rotation.
    g.addTransform(juce::AffineTransform::rotation(-juce::MathConstants<float>::halfPi, body.getCentreX(),
                                                   body.getCentreY()));
    const auto turned = body.transformedBy(juce::AffineTransform::rotation(
        -juce::MathConstants<float>::halfPi, body.getCentreX(), body.getCentreY()));
    legend(g, "8-BIT DAC", turned, fonts.label(7.5f), juce::Justification::centred, palette::legendDim);
    g.restoreState();
}

void PanelPainter::prescalerScale(juce::Graphics& g, juce::Rectangle<float> knobArea, bool compact) const
{
    juce::Array<knob::ScaleMark> marks;
    // Values 1 to 32 map to (v - 1) / 31, so 1 sits at the start of the sweep and 32 at its end.
    for (int value = 1; value <= 32; ++value)
    {
        // The full scale has a tick for every value, with labels at 1, 8, 16, 24 and 32. The
        // compact scale keeps only 1 and the multiples of 4, nine ticks, labelled only at the
        // ends.
        const bool labelled = compact ? (value == 1 || value == 32)
                                      : (value == 1 || value % 8 == 0);
        if (compact && ! labelled && value % 4 != 0)
            continue;
        marks.add({ (float) (value - 1) / 31.0f, labelled ? juce::String(value) : juce::String() });
    }
    knob::paintScale(g, knobArea, marks, fonts.label(compact ? 6.5f : 9.0f), compact ? 1.38f : 1.42f);
}

void PanelPainter::dryWetScale(juce::Graphics& g, juce::Rectangle<float> knobArea, bool compact) const
{
    juce::Array<knob::ScaleMark> marks;
    // Eleven ticks at tenths. Only the full panel names the ends DRY and WET; compact leaves every
    // tick minor, and paintRack prints D and W beside the knob instead.
    for (int step = 0; step <= 10; ++step)
    {
        juce::String text;
        if (! compact && step == 0)
            text = "DRY";
        else if (! compact && step == 10)
            text = "WET";
        marks.add({ (float) step / 10.0f, text });
    }
    knob::paintScale(g, knobArea, marks, fonts.label(7.0f), 1.5f);
}

void PanelPainter::paintBox(juce::Graphics& g, const DesignLayout& layout) const
{
    // The plate goes down first, and everything after it draws over it.
    const juce::Rectangle<float> area(0.0f, 0.0f, (float) layout.width, (float) layout.height);
    plate(g, area);
    const float w = area.getWidth();
    screw(g, { 9.0f, 9.0f }, 4.0f, 0.6f);
    screw(g, { w - 9.0f, 9.0f }, 4.0f, 2.1f);

    // Brand block.
    legend(g, "TESSOR AUDIO", { 0.0f, 8.0f, w, 10.0f }, fonts.small(7.5f), juce::Justification::centred,
           palette::legendDim);
    legend(g, "KORVANE", { 0.0f, 18.0f, w, 42.0f }, fonts.brand(38.0f));
    const juce::Rectangle<float> subtitle(0.0f, 62.0f, w, 11.0f);
    legend(g, "8-BIT DAC DECIMATOR", subtitle, fonts.label(8.5f), juce::Justification::centred, palette::accent);
    g.setColour(palette::accent);
    // Two 36-unit accent bars flank the subtitle, each 18 units in from its side.
    g.fillRect(18.0f, subtitle.getCentreY() - 0.5f, 36.0f, 1.2f);
    g.fillRect(w - 54.0f, subtitle.getCentreY() - 0.5f, 36.0f, 1.2f);
    engravedLine(g, { 12.0f, 84.0f, w - 12.0f, 84.0f });

    // Each lookup name must match a layout strip exactly, or the debug assertion fires and the
    // legend lands at the origin.
    const auto prescaler = layout.boundsOf("dac_prescaler_63frames");
    legend(g, "DAC PRESCALER", { prescaler.getX(), 91.0f, prescaler.getWidth(), 12.0f }, fonts.label(9.0f));
    prescalerScale(g, prescaler, false);
    chipBadge(g, { 16.0f, 150.0f, 34.0f, 72.0f });

    const auto mono = layout.boundsOf("mono_2frames");
    legend(g, "MONO", { mono.getX(), mono.getBottom() + 1.0f, mono.getWidth(), 11.0f }, fonts.label(8.0f));

    engravedLine(g, { 12.0f, 339.0f, w - 12.0f, 339.0f });

    const auto filter = layout.boundsOf("output_filtering_2frames");
    legend(g, "FILTER", { filter.getX() - 6.0f, 343.0f, filter.getWidth() + 12.0f, 12.0f }, fonts.label(9.0f));
    // The two state words start just inside the switch's right edge, one near its top and one near
    // its bottom.
    const float legendX = filter.getRight() - 2.0f;
    legend(g, "CRYSTAL", { legendX, filter.getY() + 5.0f, 46.0f, 10.0f }, fonts.small(7.5f),
           juce::Justification::centredLeft);
    legend(g, "LEGACY", { legendX, filter.getBottom() - 15.0f, 46.0f, 10.0f }, fonts.small(7.5f),
           juce::Justification::centredLeft);

    const auto settings = layout.boundsOf("settings_2frames");
    // The label sits above the button and is widened by 6 on each side, so the word need not fit
    // within the button's width.
    legend(g, "SETUP", { settings.getX() - 6.0f, settings.getY() - 12.0f, settings.getWidth() + 12.0f, 10.0f },
           fonts.small(7.5f), juce::Justification::centred, palette::legendDim);

    const auto dryWet = layout.boundsOf("dry_wet_63frames");
    legend(g, "DRY/WET", { dryWet.getX() - 6.0f, 343.0f, dryWet.getWidth() + 12.0f, 12.0f }, fonts.label(9.0f));
    dryWetScale(g, dryWet, false);
}

void PanelPainter::paintRack(juce::Graphics& g, const DesignLayout& layout) const
{
    const juce::Rectangle<float> area(0.0f, 0.0f, (float) layout.width, (float) layout.height);
    plate(g, area);
    const float w = area.getWidth();
    const float h = area.getHeight();

    // Rack ears with their mounting screws.
    for (const auto ear : { juce::Rectangle<float>(1.0f, 1.0f, 26.0f, h - 2.0f),
                            juce::Rectangle<float>(w - 23.0f, 1.0f, 22.0f, h - 2.0f) })
    {
        // The left ear is 26 wide and the right one 22, each inset a unit from the plate edge.
        // Each ear gets a dark line down its right edge, a lighter one down its left, and screws
        // 14 units from top and bottom.
        g.setColour(palette::panelBottom.darker(0.2f));
        g.fillRect(ear);
        g.setColour(palette::engraveDark);
        g.drawLine(ear.getRight(), ear.getY(), ear.getRight(), ear.getBottom(), 1.0f);
        g.setColour(palette::engraveLight);
        g.drawLine(ear.getX(), ear.getY(), ear.getX(), ear.getBottom(), 0.8f);
        screw(g, { ear.getCentreX(), 14.0f }, 4.0f, 0.5f);
        screw(g, { ear.getCentreX(), h - 14.0f }, 4.0f, 1.9f);
    }

    const auto settings = layout.boundsOf("settings_2frames");
    legend(g, "SETUP", { settings.getX() - 8.0f, 9.0f, settings.getWidth() + 16.0f, 10.0f }, fonts.small(7.0f),
           juce::Justification::centred, palette::legendDim);

    // The brand block spans x 64 to 196, just left of the mono latch at 203.
    legend(g, "KORVANE", { 64.0f, 12.0f, 132.0f, 30.0f }, fonts.brand(26.0f));
    legend(g, "8-BIT DAC DECIMATOR", { 64.0f, 41.0f, 132.0f, 10.0f }, fonts.label(7.5f),
           juce::Justification::centred, palette::accent);
    legend(g, "TESSOR AUDIO", { 64.0f, 52.0f, 132.0f, 9.0f }, fonts.small(6.5f), juce::Justification::centred,
           palette::legendDim);

    const auto mono = layout.boundsOf("mono_2frames");
    legend(g, "MONO", { mono.getX() - 6.0f, 5.0f, mono.getWidth() + 12.0f, 10.0f }, fonts.label(7.5f));

    const auto leftMeter = layout.boundsOf("input_meter_left_10frames");
    const auto rightMeter = layout.boundsOf("input_meter_right_10frames");
    legend(g, "INPUT", { leftMeter.getX(), 5.0f, leftMeter.getWidth(), 10.0f }, fonts.label(7.5f));
    legend(g, "INPUT", { rightMeter.getX(), 5.0f, rightMeter.getWidth(), 10.0f }, fonts.label(7.5f));

    const auto prescaler = layout.boundsOf("dac_prescaler_63frames");
    // DAC and PRESCALER are right-aligned in the gap between the left meter and the knob. With the
    // meter ending at 318 and the knob starting at 400, the box runs from 324 to 392.
    legend(g, "DAC", { leftMeter.getRight() + 6.0f, 22.0f, prescaler.getX() - leftMeter.getRight() - 14.0f, 11.0f },
           fonts.label(8.0f), juce::Justification::centredRight);
    legend(g, "PRESCALER",
           { leftMeter.getRight() + 6.0f, 33.0f, prescaler.getX() - leftMeter.getRight() - 14.0f, 11.0f },
           fonts.label(8.0f), juce::Justification::centredRight);
    prescalerScale(g, prescaler, true);

    const auto filter = layout.boundsOf("output_filtering_2frames");
    legend(g, "FILTER", { filter.getX() - 12.0f, 8.0f, filter.getWidth() + 24.0f, 11.0f }, fonts.label(7.5f));
    legend(g, "CRYSTAL", { filter.getRight() + 2.0f, filter.getY() + 3.0f, 50.0f, 9.0f }, fonts.small(6.5f),
           juce::Justification::centredLeft);
    legend(g, "LEGACY", { filter.getRight() + 2.0f, filter.getBottom() - 13.0f, 50.0f, 9.0f }, fonts.small(6.5f),
           juce::Justification::centredLeft);

    const auto dryWet = layout.boundsOf("dry_wet_63frames");
    legend(g, "DRY/WET", { dryWet.getX() - 10.0f, 8.0f, dryWet.getWidth() + 20.0f, 11.0f }, fonts.label(7.5f));
    dryWetScale(g, dryWet, true);
    // D and W sit at the knob's lower corners, standing in for the end labels the compact scale
    // omits.
    legend(g, "D", { dryWet.getX() - 9.0f, dryWet.getBottom() - 14.0f, 10.0f, 9.0f }, fonts.small(6.5f),
           juce::Justification::centred, palette::legendDim);
    legend(g, "W", { dryWet.getRight() - 1.0f, dryWet.getBottom() - 14.0f, 10.0f, 9.0f }, fonts.small(6.5f),
           juce::Justification::centred, palette::legendDim);

    // The vertical dividers stop 10 units short of the top and bottom edges.
    for (float x : { 232.0f + 4.0f, 668.0f })
        engravedLine(g, { x, 10.0f, x, h - 10.0f });
}
