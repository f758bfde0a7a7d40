/*
 * Builds a preview from the PNGs already on disk: the panel first, then one frame of each strip
 * scaled into its widget bounds. A strip whose file fails to load is left out.
 */
#include "PreviewComposer.h"

namespace preview
{
juce::Image compose(const juce::File& assetsFolder, const DesignLayout& layout, int scale, float proportion)
{
    // File names join prefix, stem and density, e.g. APR_dry_wet_63frames_144dpi.png at scale 2.
    const auto suffix = "_" + juce::String(72 * scale) + "dpi.png";
    const auto load = [&](const juce::String& stem) {
        return juce::ImageFileFormat::loadFrom(assetsFolder.getChildFile(layout.prefix + stem + suffix));
    };
    juce::Image canvas(juce::Image::ARGB, layout.width * scale, layout.height * scale, true);
    juce::Graphics g(canvas);
    g.drawImageAt(load("Panel"), 0, 0);
    for (const auto& strip : layout.strips)
    {
        const auto image = load(strip.name);
        if (image.isNull())
            continue;
        const int frameHeight = image.getHeight() / strip.frames;
        // The cast truncates: at 0.5, a 63-frame strip shows frame 31 and a 2-frame strip shows
        // frame 0.
        const int frame = (int) ((float) (strip.frames - 1) * proportion);
        const auto target = strip.bounds * scale;
        g.drawImage(image, target.getX(), target.getY(), target.getWidth(), target.getHeight(), 0,
                    frame * frameHeight, image.getWidth(), frameHeight);
    }
    return canvas;
}
} // namespace preview
