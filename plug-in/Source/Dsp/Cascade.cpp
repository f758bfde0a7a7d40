/*
 * Turns a digital pole/zero layout into at most maxStages biquads and normalises their overall
 * gain. response multiplies each stage's numerator and denominator on the unit circle, then
 * divides.
 */
#include "Cascade.h"

#include <algorithm>

namespace Dsp
{
// Clamping to 0..capacity keeps numStages from ever indexing past the fixed stage array.
Cascade::Cascade(int maxStagesInUse) : maxStages(std::clamp(maxStagesInUse, 0, maxStagesCapacity)) {}

complex_t Cascade::response(double normalizedFrequency) const
{
    const double w = 2.0 * doublePi * normalizedFrequency;
    const complex_t czn1 = std::polar(1.0, -w);
    const complex_t czn2 = std::polar(1.0, -2.0 * w);

    complex_t numerator(1.0);
    complex_t denominator(1.0);
    for (int i = 0; i < numStages; ++i)
    {
        const Biquad& s = stages[i];
        numerator *= s.b0 + s.b1 * czn1 + s.b2 * czn2;
        denominator *= s.a0 + s.a1 * czn1 + s.a2 * czn2;
    }
    return numerator / denominator;
}

void Cascade::setLayout(const Layout& proto)
{
    numStages = std::min(proto.getNumPairs(), maxStages);
    for (int i = 0; i < numStages; ++i)
        stages[i].setPoleZeroPair(proto[i]);

    if (numStages > 0)
    {
        // normalW is in radians per sample, hence the division by 2π. For the low-pass it is 0, so
        // this is the DC gain, and scaling stage 0 makes DC gain equal normalGain.
        const double magnitude = std::abs(response(proto.getNormalW() / (2.0 * doublePi)));
        stages[0].applyScale(proto.getNormalGain() / magnitude);
    }
}
} // namespace Dsp
