#pragma once

#include "FiniteParameterChanges.h"
#include "ProcessChunk.h"
#include <atomic>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>

namespace Vst3Wrapper
{
// Stands between the host and JUCE's audio component. JUCE's wrapper copies each process call
// into scratch buffers sized for the largest block the host announced, and writes past their
// end when a host sends more, as some do. This proxy cuts such a call into windows of at most
// the announced size, and keeps parameter points that are not finite numbers from reaching
// it (FiniteParameterChanges). It also keeps the bypass switch in the saved state (BypassInState);
// every other call, and every other method, goes straight through.
//
// Interfaces other than the component's and the processor's are answered by the wrapped
// component itself, so a host that asks one of those for the processor reaches JUCE's
// directly; hosts ask the component, which is this object.
class BlockSplittingComponent final : public Steinberg::Vst::IComponent, public Steinberg::Vst::IAudioProcessor
{
public:
    // Keeps a reference to both interfaces of the wrapped component.
    BlockSplittingComponent(Steinberg::Vst::IComponent* component, Steinberg::Vst::IAudioProcessor* processor);
    virtual ~BlockSplittingComponent();

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID queried, void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

    // IPluginBase
    Steinberg::tresult PLUGIN_API initialize(Steinberg::FUnknown* context) override;
    Steinberg::tresult PLUGIN_API terminate() override;

    // IComponent
    Steinberg::tresult PLUGIN_API getControllerClassId(Steinberg::TUID classId) override;
    Steinberg::tresult PLUGIN_API setIoMode(Steinberg::Vst::IoMode mode) override;
    Steinberg::int32 PLUGIN_API getBusCount(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir) override;
    Steinberg::tresult PLUGIN_API getBusInfo(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir,
                                             Steinberg::int32 index, Steinberg::Vst::BusInfo& bus) override;
    Steinberg::tresult PLUGIN_API getRoutingInfo(Steinberg::Vst::RoutingInfo& inInfo,
                                                 Steinberg::Vst::RoutingInfo& outInfo) override;
    Steinberg::tresult PLUGIN_API activateBus(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir,
                                              Steinberg::int32 index, Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API setActive(Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API setState(Steinberg::IBStream* state) override;
    Steinberg::tresult PLUGIN_API getState(Steinberg::IBStream* state) override;

    // IAudioProcessor
    Steinberg::tresult PLUGIN_API setBusArrangements(Steinberg::Vst::SpeakerArrangement* inputs,
                                                     Steinberg::int32 numIns,
                                                     Steinberg::Vst::SpeakerArrangement* outputs,
                                                     Steinberg::int32 numOuts) override;
    Steinberg::tresult PLUGIN_API getBusArrangement(Steinberg::Vst::BusDirection dir, Steinberg::int32 index,
                                                    Steinberg::Vst::SpeakerArrangement& arrangement) override;
    Steinberg::tresult PLUGIN_API canProcessSampleSize(Steinberg::int32 symbolicSampleSize) override;
    Steinberg::uint32 PLUGIN_API getLatencySamples() override;
    // Records the largest block: the size JUCE's wrapper gives its scratch buffers.
    Steinberg::tresult PLUGIN_API setupProcessing(Steinberg::Vst::ProcessSetup& setup) override;
    Steinberg::tresult PLUGIN_API setProcessing(Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API process(Steinberg::Vst::ProcessData& data) override;
    Steinberg::uint32 PLUGIN_API getTailSamples() override;

private:
    Steinberg::Vst::IComponent* const component;
    Steinberg::Vst::IAudioProcessor* const processor;
    std::atomic<Steinberg::uint32> references { 1 };

    // The block size JUCE's wrapper last prepared its scratch for; 0 before it prepared any.
    std::atomic<Steinberg::int32> largestBlock { 0 };
    std::atomic<bool> doublePrecision { false };
    FiniteParameterChanges finiteChanges;
    ProcessChunk chunk;
};
} // namespace Vst3Wrapper
