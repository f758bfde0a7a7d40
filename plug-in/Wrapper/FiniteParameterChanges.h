#pragma once

#include "FilteredParameterChanges.h"

namespace Vst3Wrapper
{
// The host's input parameter changes without the points whose value is not a finite number.
// JUCE's wrapper hands a queue's last point to its parameter as it is, and a NaN parameter
// makes JUCE's slider take every update as a change and repost it for ever. So a non-finite
// point leaves the parameter at the value it had before that point, as if the host had not
// sent it (the edit controller keeps such a value out as well).
class FiniteParameterChanges final : public FilteredParameterChanges
{
public:
    void show(Steinberg::Vst::IParameterChanges* changes) noexcept;

private:
    bool keeps(Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value) const noexcept override;
    // No host sends more than one queue per parameter; beyond maxQueues, a queue with a
    // non-finite point is left out whole.
    bool lendsWhole(Steinberg::Vst::IParamValueQueue& queue) noexcept override;
};
} // namespace Vst3Wrapper
