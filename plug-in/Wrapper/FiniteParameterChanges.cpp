/*
 * Keeps only points whose value is finite. A queue past maxQueues is lent whole only if every one
 * of its points is finite; otherwise it is hidden.
 */
#include "FiniteParameterChanges.h"
#include <cmath>

namespace Vst3Wrapper
{
using namespace Steinberg;

void FiniteParameterChanges::show(Vst::IParameterChanges* changes) noexcept
{
    lend(changes);
}

bool FiniteParameterChanges::keeps(int32, Vst::ParamValue value) const noexcept
{
    // NaN and both infinities fail this test.
    return std::isfinite(value);
}

bool FiniteParameterChanges::lendsWhole(Vst::IParamValueQueue& queue) noexcept
{
    return keepsAll(queue);
}
} // namespace Vst3Wrapper
