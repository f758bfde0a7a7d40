#include "ViewFrame.h"

namespace Vst3Wrapper
{
using namespace Steinberg;

ViewFrame::ViewFrame(IPlugView& shownAs, Linux::IRunLoop& runLoop) : proxy(shownAs), loop(runLoop) {}

tresult PLUGIN_API ViewFrame::queryInterface(const TUID queried, void** object)
{
    if (FUnknownPrivate::iidEqual(queried, IPlugFrame::iid) || FUnknownPrivate::iidEqual(queried, FUnknown::iid))
    {
        *object = static_cast<IPlugFrame*>(this);
        return kResultOk;
    }
    if (FUnknownPrivate::iidEqual(queried, Linux::IRunLoop::iid))
    {
        loop.addRef();
        *object = &loop;
        return kResultOk;
    }
    // Anything else the host's frame offers stays reachable.
    if (host != nullptr)
        return host->queryInterface(queried, object);
    *object = nullptr;
    return kNoInterface;
}

tresult PLUGIN_API ViewFrame::resizeView(IPlugView*, ViewRect* newSize)
{
    // The host knows the view by the proxy it was given.
    return host != nullptr ? host->resizeView(&proxy, newSize) : kResultFalse;
}
} // namespace Vst3Wrapper
