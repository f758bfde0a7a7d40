#pragma once

#include <atomic>
#include <pluginterfaces/base/ipluginbase.h>

namespace Vst3Wrapper
{
// The module's factory: JUCE's, with every audio component it makes handed out behind a
// BlockSplittingComponent and every edit controller behind a StepSnappingController (whose
// views come behind a ViewProxy).
// Everything else (factory and class infos, the host context) is JUCE's unchanged.
class ForwardingFactory final : public Steinberg::IPluginFactory3
{
public:
    // Takes over one reference to JUCE's factory.
    explicit ForwardingFactory(Steinberg::IPluginFactory* juceFactory);
    virtual ~ForwardingFactory();

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID queried, void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

    Steinberg::tresult PLUGIN_API getFactoryInfo(Steinberg::PFactoryInfo* info) override;
    Steinberg::int32 PLUGIN_API countClasses() override;
    Steinberg::tresult PLUGIN_API getClassInfo(Steinberg::int32 index, Steinberg::PClassInfo* info) override;
    Steinberg::tresult PLUGIN_API createInstance(Steinberg::FIDString cid, Steinberg::FIDString interfaceId,
                                                 void** object) override;
    Steinberg::tresult PLUGIN_API getClassInfo2(Steinberg::int32 index, Steinberg::PClassInfo2* info) override;
    Steinberg::tresult PLUGIN_API getClassInfoUnicode(Steinberg::int32 index, Steinberg::PClassInfoW* info) override;
    Steinberg::tresult PLUGIN_API setHostContext(Steinberg::FUnknown* context) override;

private:
    bool isOfCategory(Steinberg::FIDString cid, const char* category);
    Steinberg::tresult createComponent(Steinberg::FIDString cid, Steinberg::FIDString interfaceId, void** object);
    Steinberg::tresult createController(Steinberg::FIDString cid, Steinberg::FIDString interfaceId, void** object);

    Steinberg::IPluginFactory* const inner;
    Steinberg::IPluginFactory2* inner2 = nullptr;
    Steinberg::IPluginFactory3* inner3 = nullptr;
    std::atomic<Steinberg::uint32> references { 1 };
};
} // namespace Vst3Wrapper
