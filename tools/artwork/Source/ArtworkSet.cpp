/*
 * Renders every image the designs need and writes each one as a PNG into the output folder. The
 * strips and panel of both layouts are written at scales 1 and 2, then the icon and the background
 * tile at scale 1. Each image is drawn by strips::render, which calls a paint callback once per
 * frame. write logs each file's name, size and byte count to standard output, or logs the failure
 * to standard error, and the first failure stops the whole run.
 */
#include "ArtworkSet.h"
#include "BackgroundTilePainter.h"
#include "ButtonPainter.h"
#include "IconPainter.h"
#include "KnobPainter.h"
#include "MeterPainter.h"
#include "PanelPainter.h"
#include "StripRenderer.h"
#include "SwitchPainter.h"
#include <iostream>

namespace
{
juce::String densitySuffix(int scale)
{
    // The density is 72 dpi per unit of scale, so scale 2 gives "_144dpi.png".
    return "_" + juce::String(72 * scale) + "dpi.png";
}
} // namespace

ArtworkSet::ArtworkSet(const ArtFonts& artFonts, juce::File outputFolder)
    : fonts(artFonts), folder(std::move(outputFolder))
{
}

bool ArtworkSet::writeAll()
{
    // The icon and tile are written only after every design has succeeded.
    for (const auto& layout : { DesignLayout::box(), DesignLayout::rack() })
        for (int scale : { 1, 2 })
            if (! writeDesign(layout, scale))
                return false;

    const auto iconImage = strips::render(icon::size, icon::size, 1, 1, [this](juce::Graphics& g, auto, int) {
        icon::paint(g, fonts);
    });
    const auto tileImage = strips::render(backgroundtile::size, backgroundtile::size, 1, 1,
                                          [](juce::Graphics& g, auto, int) { backgroundtile::paint(g); });
    return write(iconImage, "korvane-icon-1024.png") && write(tileImage, "korvane-ios-background.png");
}

bool ArtworkSet::writeDesign(const DesignLayout& layout, int scale)
{
    for (const auto& strip : layout.strips)
        if (! writeStrip(layout, strip, scale))
            return false;
    return writePanel(layout, scale);
}

bool ArtworkSet::writeStrip(const DesignLayout& layout, const StripLayout& strip, int scale)
{
    // A layout under 100 pixels high counts as compact, which selects the smaller legend font;
    // writePanel uses the same threshold to choose the rack painter.
    const bool compact = layout.height < 100;
    const auto legendFont = fonts.label(compact ? 7.0f : 9.0f);
    const auto paint = [&](juce::Graphics& g, juce::Rectangle<float> bounds, int frame) {
        // In the two-state strips the last frame is the engaged or pressed state, and every
        // earlier frame is drawn as off.
        const bool last = frame == strip.frames - 1;
        switch (strip.kind)
        {
            case StripKind::knob:
                // The frame index is spread across 0 to 1; for example, with 5 frames, frame 2
                // paints the knob at 0.5.
                knob::paint(g, bounds, (float) frame / (float) (strip.frames - 1));
                break;
            case StripKind::filterSwitch:
                toggleswitch::paint(g, bounds, last); // top of the range, "Crystal Clear", is up
                break;
            case StripKind::meterLeft:
                meter::paint(g, bounds, frame, "L", legendFont);
                break;
            case StripKind::meterRight:
                meter::paint(g, bounds, frame, "R", legendFont);
                break;
            case StripKind::monoLatch:
                buttons::paintLatch(g, bounds, last);
                break;
            case StripKind::settingsButton:
                buttons::paintSettings(g, bounds, last);
                break;
        }
    };
    const auto image = strips::render(strip.bounds.getWidth(), strip.bounds.getHeight(), strip.frames, scale, paint);
    // Strip files are named prefix, then strip name, then density suffix.
    return write(image, layout.prefix + strip.name + densitySuffix(scale));
}

bool ArtworkSet::writePanel(const DesignLayout& layout, int scale)
{
    const PanelPainter painter(fonts);
    const auto image = strips::render(layout.width, layout.height, 1, scale, [&](juce::Graphics& g, auto, int) {
        if (layout.height < 100)
            painter.paintRack(g, layout);
        else
            painter.paintBox(g, layout);
    });
    return write(image, layout.prefix + "Panel" + densitySuffix(scale));
}

bool ArtworkSet::write(const juce::Image& image, const juce::String& fileName)
{
    const auto file = folder.getChildFile(fileName);
    if (! strips::writePng(image, file))
    {
        std::cerr << "cannot write " << file.getFullPathName() << std::endl;
        return false;
    }
    std::cout << fileName << " " << image.getWidth() << "x" << image.getHeight() << " "
              << file.getSize() << " bytes" << std::endl;
    return true;
}
