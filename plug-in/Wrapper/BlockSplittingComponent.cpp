/*
 * Wraps JUCE's VST3 component and processor in one reference-counted object that forwards nearly
 * every call. process routes parameter changes through finiteChanges and passes a call of at most
 * largestBlock samples straight on; a longer call is cut through chunk into consecutive windows of
 * at most that size. largestBlock is 0 until the first successful initialize or setupProcessing,
 * and each successful setupProcessing overwrites it.
 */
#include "BlockSplittingComponent.h"
#include "KeptAtExit.h"
#include "BypassInState.h"
#include <Motherboard.h>
#include <cstring>
#include <algorithm>

namespace Vst3Wrapper
{
using namespace Steinberg;

namespace
{
// What JUCE's wrapper prepares for when the host initialises it before setting up processing.
constexpr int32 wrapperDefaultBlock = 1024;
} // namespace

BlockSplittingComponent::BlockSplittingComponent(Vst::IComponent* wrappedComponent,
                                                 Vst::IAudioProcessor* wrappedProcessor)
    : component(wrappedComponent), processor(wrappedProcessor)
{
    // Reports the new object to ProcessExit; references starts at 1, so the creator owns the first
    // reference.
    ProcessExit::objectMade();
    component->addRef();
    processor->addRef();
}

BlockSplittingComponent::~BlockSplittingComponent()
{
    processor->release();
    component->release();
}

tresult PLUGIN_API BlockSplittingComponent::queryInterface(const TUID queried, void** object)
{
    // Each of these ids returns this object, never the wrapped one, so the host keeps calling
    // through the proxy.
    if (FUnknownPrivate::iidEqual(queried, FUnknown::iid) || FUnknownPrivate::iidEqual(queried, IPluginBase::iid)
        || FUnknownPrivate::iidEqual(queried, Vst::IComponent::iid))
        *object = static_cast<Vst::IComponent*>(this);
    else if (FUnknownPrivate::iidEqual(queried, Vst::IAudioProcessor::iid))
        *object = static_cast<Vst::IAudioProcessor*>(this);
    else if (std::memcmp(queried, Motherboard::processorQueryId, sizeof(TUID)) == 0)
    {
        // The module's own way in to the processor: no counted interface for a host.
        *object = nullptr;
        return kNoInterface;
    }
    else
        return component->queryInterface(queried, object);
    // Only ids this object answers itself take a reference here; forwarded ids are counted by the
    // wrapped component.
    addRef();
    return kResultOk;
}

uint32 PLUGIN_API BlockSplittingComponent::addRef()
{
    return ++references;
}

uint32 PLUGIN_API BlockSplittingComponent::release()
{
    const auto left = --references;
    // At zero the object goes to KeptAtExit::letGo instead of being deleted here.
    if (left == 0)
        KeptAtExit::letGo(this);
    return left;
}

tresult PLUGIN_API BlockSplittingComponent::initialize(FUnknown* context)
{
    const auto result = component->initialize(context);
    if (result == kResultOk)
    {
        // The default is set only while largestBlock is still 0: after setupProcessing has
        // recorded 512, a later initialize leaves 512.
        int32 unprepared = 0;
        largestBlock.compare_exchange_strong(unprepared, wrapperDefaultBlock);
    }
    return result;
}

tresult PLUGIN_API BlockSplittingComponent::terminate()
{
    // Once process exit has begun, the wrapped component is not terminated and success is
    // reported.
    if (ProcessExit::hasBegun())
        return kResultOk;
    return component->terminate();
}

tresult PLUGIN_API BlockSplittingComponent::getControllerClassId(TUID classId)
{
    return component->getControllerClassId(classId);
}

tresult PLUGIN_API BlockSplittingComponent::setIoMode(Vst::IoMode mode)
{
    return component->setIoMode(mode);
}

int32 PLUGIN_API BlockSplittingComponent::getBusCount(Vst::MediaType type, Vst::BusDirection dir)
{
    return component->getBusCount(type, dir);
}

tresult PLUGIN_API BlockSplittingComponent::getBusInfo(Vst::MediaType type, Vst::BusDirection dir, int32 index,
                                                       Vst::BusInfo& bus)
{
    return component->getBusInfo(type, dir, index, bus);
}

tresult PLUGIN_API BlockSplittingComponent::getRoutingInfo(Vst::RoutingInfo& inInfo, Vst::RoutingInfo& outInfo)
{
    return component->getRoutingInfo(inInfo, outInfo);
}

tresult PLUGIN_API BlockSplittingComponent::activateBus(Vst::MediaType type, Vst::BusDirection dir, int32 index,
                                                        TBool state)
{
    return component->activateBus(type, dir, index, state);
}

tresult PLUGIN_API BlockSplittingComponent::setActive(TBool state)
{
    return component->setActive(state);
}

tresult PLUGIN_API BlockSplittingComponent::setState(IBStream* state)
{
    // Saving and restoring go through BypassInState rather than straight to the wrapped component.
    return BypassInState::restore(*component, state);
}

tresult PLUGIN_API BlockSplittingComponent::getState(IBStream* state)
{
    return BypassInState::save(*component, state);
}

tresult PLUGIN_API BlockSplittingComponent::setBusArrangements(Vst::SpeakerArrangement* inputs, int32 numIns,
                                                               Vst::SpeakerArrangement* outputs, int32 numOuts)
{
    return processor->setBusArrangements(inputs, numIns, outputs, numOuts);
}

tresult PLUGIN_API BlockSplittingComponent::getBusArrangement(Vst::BusDirection dir, int32 index,
                                                              Vst::SpeakerArrangement& arrangement)
{
    return processor->getBusArrangement(dir, index, arrangement);
}

tresult PLUGIN_API BlockSplittingComponent::canProcessSampleSize(int32 symbolicSampleSize)
{
    return processor->canProcessSampleSize(symbolicSampleSize);
}

uint32 PLUGIN_API BlockSplittingComponent::getLatencySamples()
{
    return processor->getLatencySamples();
}

tresult PLUGIN_API BlockSplittingComponent::setupProcessing(Vst::ProcessSetup& setup)
{
    // The wrapper would prepare no room at all, and no call could be cut to fit it.
    if (setup.maxSamplesPerBlock < 1)
        return kInvalidArgument;
    const auto result = processor->setupProcessing(setup);
    // Only an accepted setup updates the size and precision; a refused one leaves the previous
    // sizing in force.
    if (result == kResultOk)
    {
        largestBlock = setup.maxSamplesPerBlock;
        doublePrecision = setup.symbolicSampleSize == Vst::kSample64;
    }
    return result;
}

tresult PLUGIN_API BlockSplittingComponent::setProcessing(TBool state)
{
    return processor->setProcessing(state);
}

tresult PLUGIN_API BlockSplittingComponent::process(Vst::ProcessData& data)
{
    // Read once, so the whole call is judged and cut against one value even if setupProcessing
    // changes it meanwhile.
    const int32 largest = largestBlock;
    if (data.numSamples < 0)
        return kInvalidArgument;
    // The host's ProcessData is left as it came; only the copy's parameter-change pointer is
    // redirected.
    Vst::ProcessData call = data;
    if (data.inputParameterChanges != nullptr)
    {
        finiteChanges.show(data.inputParameterChanges);
        call.inputParameterChanges = &finiteChanges;
    }
    // With largest 1024, for example, a 1000-sample call goes through uncut as a single call.
    if (call.numSamples <= largest)
        return processor->process(call);
    // Before the wrapper has prepared, or with buses beyond the fixed arrays, nothing safe
    // can be done with the call.
    if (largest < 1 || !ProcessChunk::fits(call))
        return kResultFalse;

    chunk.begin(call, doublePrecision);
    for (int32 start = 0; start < data.numSamples;)
    {
        // Windows are full size except the last: largest 1024 and 2500 samples give 1024, 1024 and
        // 452.
        const auto length = std::min(largest, data.numSamples - start);
        const auto result = processor->process(chunk.cut(start, length));
        // The first failing window ends the call with its result, and later windows are not
        // processed.
        if (result != kResultOk)
            return result;
        start += length;
    }
    return kResultOk;
}

uint32 PLUGIN_API BlockSplittingComponent::getTailSamples()
{
    return processor->getTailSamples();
}
} // namespace Vst3Wrapper
