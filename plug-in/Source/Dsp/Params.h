#pragma once

namespace Dsp
{
// A filter's parameter set; what each slot means is up to the design.
struct Params
{
    static constexpr int maxParameters = 8;

    double& operator[](int index) { return value[index]; }
    const double& operator[](int index) const { return value[index]; }

    double value[maxParameters] = {};
};
} // namespace Dsp
