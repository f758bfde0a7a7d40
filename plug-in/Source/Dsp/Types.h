#pragma once

#include <cmath>
#include <complex>
#include <limits>

namespace Dsp
{
using complex_t = std::complex<double>;

inline constexpr double doublePi = 3.1415926535897932384626433832795028841971;

inline complex_t infinity()
{
    return complex_t(std::numeric_limits<double>::infinity(), 0.0);
}

inline bool isInfinite(const complex_t& c)
{
    return std::isinf(c.real()) || std::isinf(c.imag());
}

// Two values of one stage: a conjugate pair, or a single real value with 0 beside it.
struct ComplexPair
{
    complex_t first;
    complex_t second;
};

// The poles and zeros one second-order stage realises.
struct PoleZeroPair
{
    ComplexPair poles;
    ComplexPair zeros;
    bool singlePole = false;

    static PoleZeroPair single(const complex_t& pole, const complex_t& zero)
    {
        return { { pole, 0.0 }, { zero, 0.0 }, true };
    }

    static PoleZeroPair conjugates(const complex_t& pole, const complex_t& zero)
    {
        return { { pole, std::conj(pole) }, { zero, std::conj(zero) }, false };
    }

    bool isSinglePole() const { return singlePole; }
};
} // namespace Dsp
