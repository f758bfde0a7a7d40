/*
 * Maps each analog pole and zero through z = (1 + f·s)/(1 - f·s), with f = tan(π·cutoff), and
 * sends zeros at infinity to z = -1. The analog pair structure and normalisation are kept.
 */
#include "LowPassTransform.h"

namespace Dsp
{
namespace
{
complex_t transform(double f, complex_t c)
{
    if (isInfinite(c))
        return complex_t(-1.0, 0.0);
    c = f * c;
    return (1.0 + c) / (1.0 - c);
}
} // namespace

void LowPassTransform::apply(double normalizedCutoff, Layout& digital, const Layout& analog)
{
    // A cutoff of 0.25 of the rate gives f = tan(π/4) = 1, so the analog pole -1 maps to 0.
    const double f = std::tan(doublePi * normalizedCutoff);

    digital.clear();
    const int numPoles = analog.getNumPoles();
    const int numPairs = numPoles / 2;
    for (int i = 0; i < numPairs; ++i)
    {
        const PoleZeroPair& pair = analog[i];
        digital.addConjugatePairs(transform(f, pair.poles.first), transform(f, pair.zeros.first));
    }
    if (numPoles & 1)
    {
        const PoleZeroPair& pair = analog[numPairs];
        digital.addSingle(transform(f, pair.poles.first), transform(f, pair.zeros.first));
    }
    // Copying the analog normalisation works because w = 0 maps to z = 1 either way, so the DC
    // gain target carries over unchanged.
    digital.setNormal(analog.getNormalW(), analog.getNormalGain());
}
} // namespace Dsp
