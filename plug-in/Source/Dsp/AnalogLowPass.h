#pragma once

#include "Layout.h"

namespace Dsp::Butterworth
{
// Analog Butterworth low-pass prototype (unit cutoff, all zeros at infinity).
class AnalogLowPass : public Layout
{
public:
    AnalogLowPass();

    // Rebuilds the poles only when the order differs from the last one built.
    void design(int order);

    int getBuiltOrder() const { return builtOrder; }

private:
    int builtOrder = -1;
};
} // namespace Dsp::Butterworth
