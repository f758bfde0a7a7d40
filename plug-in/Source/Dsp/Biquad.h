/*
 * Holds one second-order stage's coefficients and builds them from a pole/zero pair: a (the
 * denominator) comes from the poles, b (the numerator) from the zeros, and a0 is always 1.
 */
#pragma once

#include "Types.h"

namespace Dsp
{
// Coefficients of one second-order stage.
struct Biquad
{
    double a0 = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double b0 = 0.0;

    void setPoleZeroPair(const PoleZeroPair& pair)
    {
        // A single real pair gives first-order polynomials: 1 - p·z⁻¹ over z⁻¹ - zero, so a zero
        // at -1 becomes 1 + z⁻¹.
        if (pair.isSinglePole())
        {
            const double pole = pair.poles.first.real();
            const double zero = pair.zeros.first.real();
            a0 = 1.0;
            a1 = -pole;
            a2 = 0.0;
            b0 = -zero;
            b1 = 1.0;
            b2 = 0.0;
        }
        else
        {
            const complex_t& pole = pair.poles.first;
            const complex_t& zero = pair.zeros.first;
            a0 = 1.0;
            a1 = -2.0 * pole.real();
            a2 = std::norm(pole);
            b0 = 1.0;
            b1 = -2.0 * zero.real();
            b2 = std::norm(zero);
        }
    }

    // Only the numerator is scaled, so the gain changes without moving any pole.
    void applyScale(double scale)
    {
        b0 *= scale;
        b1 *= scale;
        b2 *= scale;
    }
};
} // namespace Dsp
