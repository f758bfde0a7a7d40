#pragma once

#include <atomic>
#include <pluginterfaces/vst/ivsteditcontroller.h>

namespace Vst3Wrapper
{
// Stands between the host and JUCE's edit controller. JUCE's controller keeps whatever value a
// host sets, so a two-step parameter set to 0.712 reads back 0.712 while the plug-in acts on
// "on". This proxy hands JUCE the step instead and, when that is not what the host sent, tells
// the host to read its values again. Nothing non-finite reaches JUCE. Every other call goes
// straight through.
//
// Interfaces other than the controller's own are answered by the wrapped controller itself:
// JUCE's component and controller find each other through the connection point and private
// interface ids, which must reach JUCE's object. JUCE's own calls inside its controller (a
// restore, an edit from the editor) never pass through here.
class StepSnappingController final : public Steinberg::Vst::IEditController
{
public:
    // Keeps a reference to the wrapped controller.
    explicit StepSnappingController(Steinberg::Vst::IEditController* controller);
    virtual ~StepSnappingController();

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID queried, void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

    // IPluginBase
    Steinberg::tresult PLUGIN_API initialize(Steinberg::FUnknown* context) override;
    // Also lets go of the host's handler, as JUCE's controller does.
    Steinberg::tresult PLUGIN_API terminate() override;

    // IEditController
    Steinberg::tresult PLUGIN_API setComponentState(Steinberg::IBStream* state) override;
    Steinberg::tresult PLUGIN_API setState(Steinberg::IBStream* state) override;
    Steinberg::tresult PLUGIN_API getState(Steinberg::IBStream* state) override;
    Steinberg::int32 PLUGIN_API getParameterCount() override;
    Steinberg::tresult PLUGIN_API getParameterInfo(Steinberg::int32 paramIndex,
                                                   Steinberg::Vst::ParameterInfo& info) override;
    Steinberg::tresult PLUGIN_API getParamStringByValue(Steinberg::Vst::ParamID id,
                                                        Steinberg::Vst::ParamValue valueNormalized,
                                                        Steinberg::Vst::String128 string) override;
    Steinberg::tresult PLUGIN_API getParamValueByString(Steinberg::Vst::ParamID id, Steinberg::Vst::TChar* string,
                                                        Steinberg::Vst::ParamValue& valueNormalized) override;
    Steinberg::Vst::ParamValue PLUGIN_API normalizedParamToPlain(Steinberg::Vst::ParamID id,
                                                                 Steinberg::Vst::ParamValue valueNormalized) override;
    Steinberg::Vst::ParamValue PLUGIN_API plainParamToNormalized(Steinberg::Vst::ParamID id,
                                                                 Steinberg::Vst::ParamValue plainValue) override;
    Steinberg::Vst::ParamValue PLUGIN_API getParamNormalized(Steinberg::Vst::ParamID id) override;
    // Passes a two-step parameter's step, any other value clamped to 0..1 (NaN as 0), and asks
    // the host to read the values again when the one kept is not the one it sent.
    Steinberg::tresult PLUGIN_API setParamNormalized(Steinberg::Vst::ParamID id,
                                                     Steinberg::Vst::ParamValue value) override;
    // Keeps a reference to the handler for the request above.
    Steinberg::tresult PLUGIN_API setComponentHandler(Steinberg::Vst::IComponentHandler* handler) override;
    // The view comes behind a ViewProxy.
    Steinberg::IPlugView* PLUGIN_API createView(Steinberg::FIDString name) override;

private:
    bool isTwoStep(Steinberg::Vst::ParamID id);
    void holdHandler(Steinberg::Vst::IComponentHandler* newHandler);

    Steinberg::Vst::IEditController* const controller;
    Steinberg::Vst::IComponentHandler* handler = nullptr;
    std::atomic<Steinberg::uint32> references { 1 };
};
} // namespace Vst3Wrapper
