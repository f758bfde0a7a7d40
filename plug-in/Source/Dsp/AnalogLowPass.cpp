/*
 * Builds the unit-cutoff analog Butterworth poles on the left half of the unit circle, with every
 * zero at infinity and unit gain at w = 0.
 */
#include "AnalogLowPass.h"

namespace Dsp::Butterworth
{
AnalogLowPass::AnalogLowPass()
{
    setNormal(0.0, 1.0);
}

void AnalogLowPass::design(int order)
{
    if (order == builtOrder)
        return;
    builtOrder = order;

    clear();
    const double twiceOrder = 2.0 * order;
    for (int i = 0; i < order / 2; ++i)
    {
        // For order 3, i = 0 gives theta = 5π/6, a pole at -0.866 ± 0.5j, and the odd order then
        // adds -1.
        const double theta = doublePi / 2.0 + (2 * i + 1) * doublePi / twiceOrder;
        addConjugatePairs(complex_t(std::cos(theta), std::sin(theta)), infinity());
    }
    if (order & 1)
        addSingle(-1.0, infinity());
}
} // namespace Dsp::Butterworth
