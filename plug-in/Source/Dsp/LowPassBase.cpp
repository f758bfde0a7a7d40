/*
 * Designs a Butterworth low-pass in three steps: analog poles, a bilinear transform at
 * cutoff/sampleRate, then stage coefficients. It remembers the exact arguments so callers can skip
 * a redesign that would change nothing.
 */
#include "LowPassBase.h"

#include "LowPassTransform.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Dsp::Butterworth
{
namespace
{
bool sameBits(double a, double b)
{
    std::uint64_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}
} // namespace

// Stage capacity is the order rounded up to whole stages, so order 5 gives 3 stages. maxOrder is
// held to what a Layout can store.
LowPassBase::LowPassBase(int maxOrderOfDesign)
    : Cascade((maxOrderOfDesign + 1) / 2), maxOrder(std::clamp(maxOrderOfDesign, 0, Layout::maxPoles))
{
}

void LowPassBase::setup(int order, double sampleRate, double cutoffFrequency)
{
    // The clamped order is designed, but setupOrder stores the order as given, so isSetUpWith
    // compares the caller's arguments rather than the effective design.
    analogProto.design(std::clamp(order, 0, maxOrder));
    LowPassTransform::apply(cutoffFrequency / sampleRate, digitalProto, analogProto);
    setLayout(digitalProto);

    isSetUp = true;
    // These are recorded only after the coefficients are rebuilt, so isSetUpWith never reports a
    // setup that did not finish.
    setupOrder = order;
    setupSampleRate = sampleRate;
    setupCutoff = cutoffFrequency;
}

bool LowPassBase::isSetUpWith(int order, double sampleRate, double cutoffFrequency) const
{
    return isSetUp && order == setupOrder && sameBits(sampleRate, setupSampleRate)
        && sameBits(cutoffFrequency, setupCutoff);
}

std::vector<PoleZeroPair> LowPassBase::getPoleZeros() const
{
    std::vector<PoleZeroPair> pairs;
    pairs.reserve(static_cast<size_t>(getNumStages()));
    for (int i = 0; i < getNumStages(); ++i)
        pairs.push_back(digitalProto[i]);
    return pairs;
}

ParamInfo LowPassBase::describeParam(int index, int maxOrderOfDesign)
{
    switch (index)
    {
        case 0:
            // Order's control mapping rounds to whole numbers; cutoff's is logarithmic from 10 to
            // 22040.
            return ParamInfo(0, "Fs", "Sample Rate", 11025.0, 192000.0, 44100.0, &ParamInfo::Real_toControlValue,
                             &ParamInfo::Real_toNativeValue);
        case 1:
            return ParamInfo(7, "Order", "Order", 1.0, maxOrderOfDesign, 2.0, &ParamInfo::Int_toControlValue,
                             &ParamInfo::Int_toNativeValue);
        case 2:
            return ParamInfo(1, "Fc", "Cutoff Frequency", 10.0, 22040.0, 2000.0, &ParamInfo::Log_toControlValue,
                             &ParamInfo::Log_toNativeValue);
        // Any other index constructs a default ParamInfo, which throws logic_error.
        default:
            return ParamInfo();
    }
}
} // namespace Dsp::Butterworth
