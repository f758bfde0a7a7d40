/*
 * Filters parameter changes down to one sample window: keeps only points whose offset the window
 * contains and shows their offsets relative to the window.
 */
#include "ParameterChangesWindow.h"

namespace Vst3Wrapper
{
using namespace Steinberg;

void ParameterChangesWindow::show(Vst::IParameterChanges* changes, const SampleWindow& shownWindow) noexcept
{
    lend(changes);
    window = shownWindow;
}

bool ParameterChangesWindow::keeps(int32 sampleOffset, Vst::ParamValue) const noexcept
{
    return window.contains(sampleOffset);
}

int32 ParameterChangesWindow::shownOffset(int32 sampleOffset) const noexcept
{
    return window.relative(sampleOffset);
}

bool ParameterChangesWindow::lendsWhole(Vst::IParamValueQueue&) noexcept
{
    // A queue past maxQueues cannot be filtered, so it is lent as it is only when the window
    // starts at 0 and is hidden for any later window.
    return window.start == 0;
}
} // namespace Vst3Wrapper
