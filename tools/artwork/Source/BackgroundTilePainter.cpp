#include "BackgroundTilePainter.h"
#include "Palette.h"

namespace backgroundtile
{
void paint(juce::Graphics& g)
{
    g.fillAll(palette::panelBottom);
    // The hole pitch divides the tile size and no hole crosses an edge, so tiles join invisibly.
    constexpr int pitch = 32;
    static_assert(size % pitch == 0);
    constexpr float radius = 5.0f;
    for (int row = 0; row < size / pitch; ++row)
        for (int column = 0; column < size / pitch; ++column)
        {
            const float x = (float) (column * pitch + pitch / 2);
            const float y = (float) (row * pitch + pitch / 2);
            const auto hole = juce::Rectangle<float>(radius * 2.0f, radius * 2.0f).withCentre({ x, y });
            g.setColour(palette::engraveLight);
            g.fillEllipse(hole.translated(0.0f, 1.0f));
            g.setColour(palette::window);
            g.fillEllipse(hole);
        }
}
} // namespace backgroundtile
