#pragma once

#include "Layout.h"

namespace Dsp
{
// Bilinear transform of an analog low-pass prototype, prewarped to the cutoff.
class LowPassTransform
{
public:
    // `normalizedCutoff` is the cutoff as a fraction of the sample rate.
    static void apply(double normalizedCutoff, Layout& digital, const Layout& analog);
};
} // namespace Dsp
