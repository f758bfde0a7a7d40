#pragma once

#include <pluginterfaces/base/ftypes.h>

namespace Vst3Wrapper
{
// Picks out the items of a host's list that fall into a window without copying the list
// (nothing may be allocated on the audio thread): the items are counted once, and a lookup
// goes on from the previous one, since readers walk a list front to back. Works whatever the
// order of the host's items.
class WindowedIndex
{
public:
    // `inWindow(i)` tells whether the source's item i lies in the window.
    template <typename InWindow>
    void reset(Steinberg::int32 sourceCount, InWindow&& inWindow)
    {
        sourceSize = sourceCount < 0 ? 0 : sourceCount;
        windowSize = 0;
        for (Steinberg::int32 i = 0; i < sourceSize; ++i)
            if (inWindow(i))
                ++windowSize;
        rewind();
    }

    Steinberg::int32 size() const noexcept { return windowSize; }

    // The source index of the window's item `index`, or -1 when there is none.
    template <typename InWindow>
    Steinberg::int32 sourceIndex(Steinberg::int32 index, InWindow&& inWindow)
    {
        if (index < 0 || index >= windowSize)
            return -1;
        if (index < lastIndex)
            rewind();
        while (lastIndex < index)
        {
            if (++lastSource >= sourceSize)
            {
                rewind();
                return -1;
            }
            if (inWindow(lastSource))
                ++lastIndex;
        }
        return lastSource;
    }

private:
    void rewind() noexcept
    {
        lastIndex = -1;
        lastSource = -1;
    }

    Steinberg::int32 sourceSize = 0;
    Steinberg::int32 windowSize = 0;
    Steinberg::int32 lastIndex = -1;
    Steinberg::int32 lastSource = -1;
};
} // namespace Vst3Wrapper
