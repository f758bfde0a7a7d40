/*
 * Wraps an edit controller and counts its own references. When the count reaches zero it hands
 * itself to `KeptAtExit::letGo` instead of deleting itself. `setParamNormalized` reshapes the
 * value through `valueToKeep` and `isTwoStep`. It then asks the handler it holds, set in
 * `setComponentHandler` and let go in `terminate` or the destructor, to make the host re-read its
 * values. Views come back wrapped in a `ViewProxy`. Once the process is exiting, `terminate` no
 * longer reaches the wrapped controller.
 */
#include "StepSnappingController.h"
#include "KeptAtExit.h"
#include "ViewProxy.h"
#include <algorithm>
#include <cmath>

namespace Vst3Wrapper
{
using namespace Steinberg;

namespace
{
// A two-step 0.712 gives 1.0, and so does 0.49999999, because it rounds to 0.5f. Any other value
// is clamped, so 1.3 gives 1.0 and an infinity gives 0 or 1.
Vst::ParamValue valueToKeep(Vst::ParamValue sent, bool twoStep)
{
    if (std::isnan(sent))
        return 0.0;
    if (twoStep)
        // Decided in float, as the processor decides the value the host sends it.
        return static_cast<float>(sent) >= 0.5f ? 1.0 : 0.0;
    return std::clamp(sent, 0.0, 1.0);
}
} // namespace

StepSnappingController::StepSnappingController(Vst::IEditController* wrapped) : controller(wrapped)
{
    ProcessExit::objectMade();
    // This reference balances the release in the destructor; the creator holds the one that
    // `references` starts with.
    controller->addRef();
}

StepSnappingController::~StepSnappingController()
{
    holdHandler(nullptr);
    controller->release();
}

tresult PLUGIN_API StepSnappingController::queryInterface(const TUID queried, void** object)
{
    if (FUnknownPrivate::iidEqual(queried, FUnknown::iid) || FUnknownPrivate::iidEqual(queried, IPluginBase::iid)
        || FUnknownPrivate::iidEqual(queried, Vst::IEditController::iid))
    {
        *object = static_cast<Vst::IEditController*>(this);
        addRef();
        return kResultOk;
    }
    // An interface found this way belongs to the wrapped object and is counted there, not here.
    return controller->queryInterface(queried, object);
}

uint32 PLUGIN_API StepSnappingController::addRef()
{
    return ++references;
}

uint32 PLUGIN_API StepSnappingController::release()
{
    const auto left = --references;
    // Handed on rather than deleted here, so what happens to the object at zero is decided by
    // `KeptAtExit`.
    if (left == 0)
        KeptAtExit::letGo(this);
    return left;
}

tresult PLUGIN_API StepSnappingController::initialize(FUnknown* context)
{
    return controller->initialize(context);
}

tresult PLUGIN_API StepSnappingController::terminate()
{
    // During exit the wrapped controller is not called, and the handler stays held.
    if (ProcessExit::hasBegun())
        return kResultOk;
    const auto result = controller->terminate();
    // Let go only after the wrapped controller has ended, matching the order in which it drops its
    // own handler.
    holdHandler(nullptr);
    return result;
}

tresult PLUGIN_API StepSnappingController::setComponentState(IBStream* state)
{
    return controller->setComponentState(state);
}

tresult PLUGIN_API StepSnappingController::setState(IBStream* state)
{
    return controller->setState(state);
}

tresult PLUGIN_API StepSnappingController::getState(IBStream* state)
{
    return controller->getState(state);
}

int32 PLUGIN_API StepSnappingController::getParameterCount()
{
    return controller->getParameterCount();
}

tresult PLUGIN_API StepSnappingController::getParameterInfo(int32 paramIndex, Vst::ParameterInfo& info)
{
    return controller->getParameterInfo(paramIndex, info);
}

tresult PLUGIN_API StepSnappingController::getParamStringByValue(Vst::ParamID id, Vst::ParamValue valueNormalized,
                                                                 Vst::String128 string)
{
    return controller->getParamStringByValue(id, valueNormalized, string);
}

tresult PLUGIN_API StepSnappingController::getParamValueByString(Vst::ParamID id, Vst::TChar* string,
                                                                 Vst::ParamValue& valueNormalized)
{
    return controller->getParamValueByString(id, string, valueNormalized);
}

Vst::ParamValue PLUGIN_API StepSnappingController::normalizedParamToPlain(Vst::ParamID id,
                                                                          Vst::ParamValue valueNormalized)
{
    return controller->normalizedParamToPlain(id, valueNormalized);
}

Vst::ParamValue PLUGIN_API StepSnappingController::plainParamToNormalized(Vst::ParamID id, Vst::ParamValue plainValue)
{
    return controller->plainParamToNormalized(id, plainValue);
}

Vst::ParamValue PLUGIN_API StepSnappingController::getParamNormalized(Vst::ParamID id)
{
    return controller->getParamNormalized(id);
}

tresult PLUGIN_API StepSnappingController::setParamNormalized(Vst::ParamID id, Vst::ParamValue value)
{
    // The value is corrected before JUCE sees it, so JUCE stores the step or the clamped value,
    // never the raw one.
    const auto kept = valueToKeep(value, isTwoStep(id));
    const auto result = controller->setParamNormalized(id, kept);
    // NaN compares unequal to everything, so a NaN sent is always corrected.
    if (result == kResultOk && kept != value && handler != nullptr)
    {
        // The host may drop its handler while it answers.
        auto* const asking = handler;
        asking->addRef();
        // kParamValuesChanged makes the host read every value again, so it sees the kept step
        // instead of the value it sent.
        asking->restartComponent(Vst::kParamValuesChanged);
        asking->release();
    }
    return result;
}

tresult PLUGIN_API StepSnappingController::setComponentHandler(Vst::IComponentHandler* newHandler)
{
    const auto result = controller->setComponentHandler(newHandler);
    // Held only when the wrapped controller accepted the handler, so both agree on which one is
    // current.
    if (result == kResultOk)
        holdHandler(newHandler);
    return result;
}

IPlugView* PLUGIN_API StepSnappingController::createView(FIDString name)
{
    auto* const view = controller->createView(name);
    // The proxy takes over the view's reference and releases it in its own destructor; a null view
    // passes through as null.
    return view != nullptr ? new ViewProxy(view) : nullptr;
}

bool StepSnappingController::isTwoStep(Vst::ParamID id)
{
    // A handful of parameters: a search per call costs less than keeping a copy in step with
    // a list that JUCE fills only once the component is connected.
    const auto count = controller->getParameterCount();
    // An id not found counts as not two-step, so its value is only clamped.
    for (int32 i = 0; i < count; ++i)
    {
        Vst::ParameterInfo info {};
        if (controller->getParameterInfo(i, info) == kResultOk && info.id == id)
            return info.stepCount == 1;
    }
    return false;
}

void StepSnappingController::holdHandler(Vst::IComponentHandler* newHandler)
{
    // Setting the same handler again leaves the count unchanged.
    if (newHandler == handler)
        return;
    if (newHandler != nullptr)
        newHandler->addRef();
    // The new reference is taken and the field updated before the old one is released, so a
    // release that calls back in already sees the new handler.
    auto* const previous = handler;
    handler = newHandler;
    if (previous != nullptr)
        previous->release();
}
} // namespace Vst3Wrapper
