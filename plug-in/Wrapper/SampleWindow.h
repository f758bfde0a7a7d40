#pragma once

#include <pluginterfaces/base/ftypes.h>

namespace Vst3Wrapper
{
// The samples [start, start + length) of a process call `total` samples long. An offset the
// host places outside its call counts as the call's first or last sample, so that every
// parameter point and event lands in exactly one window.
struct SampleWindow
{
    Steinberg::int32 start = 0;
    Steinberg::int32 length = 0;
    Steinberg::int32 total = 0;

    Steinberg::int32 clamped(Steinberg::int32 offset) const noexcept
    {
        return offset < 0 ? 0 : (offset >= total ? total - 1 : offset);
    }

    bool contains(Steinberg::int32 offset) const noexcept
    {
        const auto at = clamped(offset);
        return at >= start && at - start < length;
    }

    // The offset counted from the window's first sample.
    Steinberg::int32 relative(Steinberg::int32 offset) const noexcept { return clamped(offset) - start; }
};
} // namespace Vst3Wrapper
