#pragma once

#include "Biquad.h"

namespace Dsp
{
// Direct Form II state of one stage: the last two intermediate values.
class DirectFormII
{
public:
    void reset()
    {
        v1 = 0.0;
        v2 = 0.0;
    }

    // `guard` is subtracted from the feedback sum to keep the recursion out of denormal range.
    double process1(double in, const Biquad& s, double guard)
    {
        const double w = in - s.a1 * v1 - s.a2 * v2 - guard;
        const double out = (s.b1 * v1 + s.b0 * w) + s.b2 * v2;
        v2 = v1;
        v1 = w;
        return out;
    }

    double getV1() const { return v1; }
    double getV2() const { return v2; }

private:
    double v1 = 0.0;
    double v2 = 0.0;
};
} // namespace Dsp
