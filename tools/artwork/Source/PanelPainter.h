#pragma once

#include "ArtFonts.h"
#include "DesignLayout.h"

// The face plates of the two designs: plate, screws, brand and the legends around the controls.
// Controls are drawn by their own strips on top; the plate shows through their transparent parts.
class PanelPainter
{
public:
    explicit PanelPainter(const ArtFonts& fonts);

    void paintBox(juce::Graphics& g, const DesignLayout& layout) const;
    void paintRack(juce::Graphics& g, const DesignLayout& layout) const;

private:
    void plate(juce::Graphics& g, juce::Rectangle<float> area) const;
    void screw(juce::Graphics& g, juce::Point<float> centre, float radius, float slotAngle) const;
    void legend(juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, const juce::Font& font,
                juce::Justification justification = juce::Justification::centred,
                juce::Colour colour = juce::Colour()) const;
    void engravedLine(juce::Graphics& g, juce::Line<float> line) const;
    void chipBadge(juce::Graphics& g, juce::Rectangle<float> area) const;
    void prescalerScale(juce::Graphics& g, juce::Rectangle<float> knobArea, bool compact) const;
    void dryWetScale(juce::Graphics& g, juce::Rectangle<float> knobArea, bool compact) const;

    const ArtFonts& fonts;
};
