#pragma once

#include "Types.h"

namespace Dsp
{
// Poles and zeros of a prototype, grouped in stage-sized pairs, in fixed storage.
class Layout
{
public:
    static constexpr int maxPoles = 6;
    static constexpr int maxPairs = maxPoles / 2;

    void clear() { numPoles = 0; }

    int getNumPoles() const { return numPoles; }
    int getNumPairs() const { return (numPoles + 1) / 2; }
    const PoleZeroPair& operator[](int pairIndex) const { return pairs[pairIndex]; }

    // A full layout ignores further additions: storage is fixed and callers size orders to it.
    void addSingle(const complex_t& pole, const complex_t& zero)
    {
        if ((numPoles & 1) == 0 && numPoles < maxPoles)
        {
            pairs[numPoles / 2] = PoleZeroPair::single(pole, zero);
            ++numPoles;
        }
    }

    void addConjugatePairs(const complex_t& pole, const complex_t& zero)
    {
        if ((numPoles & 1) == 0 && numPoles + 2 <= maxPoles)
        {
            pairs[numPoles / 2] = PoleZeroPair::conjugates(pole, zero);
            numPoles += 2;
        }
    }

    double getNormalW() const { return normalW; }
    double getNormalGain() const { return normalGain; }
    void setNormal(double w, double gain)
    {
        normalW = w;
        normalGain = gain;
    }

private:
    int numPoles = 0;
    PoleZeroPair pairs[maxPairs];
    double normalW = 0.0;
    double normalGain = 1.0;
};
} // namespace Dsp
