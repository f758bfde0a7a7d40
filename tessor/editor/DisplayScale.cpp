/*
 * Reads display density from JUCE's display list, turns it into a whole-step scale, and checks
 * script zoom factors against the editor's limits.
 */
#include "DisplayScale.h"

#include "EditorLimits.h"

#include <cmath>
#include <limits>

namespace DisplayScale
{
namespace
{
constexpr int densityWithoutDisplay = 96;

int truncatedDensity(double dpi)
{
    // Non-finite, negative or beyond-int densities would make the cast undefined; they count as no
    // display.
    if (!std::isfinite(dpi) || dpi < 0.0 || dpi >= static_cast<double>(std::numeric_limits<int>::max()))
        return densityWithoutDisplay;
    return static_cast<int>(dpi);
}
} // namespace

int dotsPerInch(const juce::Array<juce::Displays::Display>& displays)
{
    for (const auto& display : displays)
        if (display.isMain)
            return truncatedDensity(display.dpi);
    return displays.isEmpty() ? densityWithoutDisplay : truncatedDensity(displays.getReference(0).dpi);
}

double scalingFor(int dotsPerInch)
{
    // Integer division comes first: 143 / 72 is 1, giving 1.0.
    return static_cast<double>(dotsPerInch / 72);
}

bool isUsableZoom(float factor)
{
    return std::isfinite(factor) && factor >= EditorLimits::minZoom && factor <= EditorLimits::maxZoom;
}
} // namespace DisplayScale
