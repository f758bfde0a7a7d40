#include "ForwardingFactory.h"
#include "KeptAtExit.h"
#include "BlockSplittingComponent.h"
#include "StepSnappingController.h"
#include "WindowManagerAtoms.h"
#include <cstring>

// JUCE's VST3 wrapper is compiled with its factory entry renamed to this (see the plug-in's
// CMakeLists.txt), so that the module's exported entry is the one below.
extern "C" Steinberg::IPluginFactory* PLUGIN_API JuceVST3GetPluginFactory();

namespace Vst3Wrapper
{
using namespace Steinberg;

namespace
{
template <typename Interface>
Interface* queryFrom(FUnknown* object)
{
    void* result = nullptr;
    return object->queryInterface(Interface::iid, &result) == kResultOk ? static_cast<Interface*>(result) : nullptr;
}

// JUCE's instance of `cid` as `Interface`, or null and why there is none.
template <typename Interface>
tresult createFrom(IPluginFactory& factory, FIDString cid, Interface*& created)
{
    void* made = nullptr;
    const auto result = factory.createInstance(cid, Interface::iid, &made);
    created = result == kResultOk ? static_cast<Interface*>(made) : nullptr;
    return result == kResultOk && made == nullptr ? kNoInterface : result;
}

// Answers the host with `object` as the interface it asked for, and gives up the reference
// the caller held.
tresult handOut(FUnknown* object, FIDString interfaceId, void** answer)
{
    const auto result = object->queryInterface(interfaceId, answer);
    object->release();
    return result;
}

// JUCE has made its statics for instances by now.
tresult watchedCreation(tresult result)
{
    ProcessExit::watchAfter(ProcessExit::Moment::instanceMade);
    return result;
}

// One factory for the module, as JUCE keeps one: later calls share it.
ForwardingFactory* moduleFactory = nullptr;
} // namespace

ForwardingFactory::ForwardingFactory(IPluginFactory* juceFactory)
    : inner(juceFactory), inner2(queryFrom<IPluginFactory2>(juceFactory)), inner3(queryFrom<IPluginFactory3>(juceFactory))
{
    ProcessExit::objectMade();
}

ForwardingFactory::~ForwardingFactory()
{
    if (inner3 != nullptr)
        inner3->release();
    if (inner2 != nullptr)
        inner2->release();
    inner->release();
    if (moduleFactory == this)
        moduleFactory = nullptr;
}

tresult PLUGIN_API ForwardingFactory::queryInterface(const TUID queried, void** object)
{
    // Only what JUCE's factory offers, so a host sees the same versions of the interface.
    if (FUnknownPrivate::iidEqual(queried, FUnknown::iid) || FUnknownPrivate::iidEqual(queried, IPluginFactory::iid)
        || (inner2 != nullptr && FUnknownPrivate::iidEqual(queried, IPluginFactory2::iid))
        || (inner3 != nullptr && FUnknownPrivate::iidEqual(queried, IPluginFactory3::iid)))
    {
        *object = static_cast<IPluginFactory3*>(this);
        addRef();
        return kResultOk;
    }
    *object = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API ForwardingFactory::addRef()
{
    return ++references;
}

uint32 PLUGIN_API ForwardingFactory::release()
{
    const auto left = --references;
    if (left == 0)
        KeptAtExit::letGo(this);
    return left;
}

tresult PLUGIN_API ForwardingFactory::getFactoryInfo(PFactoryInfo* info)
{
    return inner->getFactoryInfo(info);
}

int32 PLUGIN_API ForwardingFactory::countClasses()
{
    return inner->countClasses();
}

tresult PLUGIN_API ForwardingFactory::getClassInfo(int32 index, PClassInfo* info)
{
    return inner->getClassInfo(index, info);
}

tresult PLUGIN_API ForwardingFactory::getClassInfo2(int32 index, PClassInfo2* info)
{
    return inner2 != nullptr ? inner2->getClassInfo2(index, info) : kNotImplemented;
}

tresult PLUGIN_API ForwardingFactory::getClassInfoUnicode(int32 index, PClassInfoW* info)
{
    return inner3 != nullptr ? inner3->getClassInfoUnicode(index, info) : kNotImplemented;
}

tresult PLUGIN_API ForwardingFactory::setHostContext(FUnknown* context)
{
    return inner3 != nullptr ? inner3->setHostContext(context) : kNotImplemented;
}

tresult PLUGIN_API ForwardingFactory::createInstance(FIDString cid, FIDString interfaceId, void** object)
{
    if (object == nullptr)
        return kInvalidArgument;
    // JUCE's first instance opens its X connection and reads the window manager's atoms.
    const WindowManagerAtoms atoms;
    if (cid != nullptr && interfaceId != nullptr)
    {
        if (isOfCategory(cid, kVstAudioEffectClass))
            return watchedCreation(createComponent(cid, interfaceId, object));
        if (isOfCategory(cid, kVstComponentControllerClass))
            return watchedCreation(createController(cid, interfaceId, object));
    }
    return watchedCreation(inner->createInstance(cid, interfaceId, object));
}

bool ForwardingFactory::isOfCategory(FIDString cid, const char* category)
{
    for (int32 i = 0; i < inner->countClasses(); ++i)
    {
        PClassInfo info {};
        if (inner->getClassInfo(i, &info) == kResultOk && std::memcmp(info.cid, cid, sizeof(TUID)) == 0)
            return std::strncmp(info.category, category, PClassInfo::kCategorySize) == 0;
    }
    return false;
}

tresult ForwardingFactory::createComponent(FIDString cid, FIDString interfaceId, void** object)
{
    *object = nullptr;
    Vst::IComponent* component = nullptr;
    if (const auto result = createFrom(*inner, cid, component); component == nullptr)
        return result;

    auto* processor = queryFrom<Vst::IAudioProcessor>(component);
    // Without a processor there is no process call to guard.
    if (processor == nullptr)
        return handOut(component, interfaceId, object);

    auto* proxy = new BlockSplittingComponent(component, processor);
    processor->release();
    component->release();
    return handOut(static_cast<Vst::IComponent*>(proxy), interfaceId, object);
}

tresult ForwardingFactory::createController(FIDString cid, FIDString interfaceId, void** object)
{
    *object = nullptr;
    Vst::IEditController* controller = nullptr;
    if (const auto result = createFrom(*inner, cid, controller); controller == nullptr)
        return result;

    auto* proxy = new StepSnappingController(controller);
    controller->release();
    return handOut(proxy, interfaceId, object);
}
} // namespace Vst3Wrapper

// The module's VST3 entry: JUCE's factory, behind the one above.
extern "C" SMTG_EXPORT_SYMBOL Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory()
{
    using Vst3Wrapper::moduleFactory;
    if (moduleFactory != nullptr)
    {
        moduleFactory->addRef();
        return moduleFactory;
    }
    auto* juceFactory = JuceVST3GetPluginFactory();
    if (juceFactory == nullptr)
        return nullptr;
    moduleFactory = new Vst3Wrapper::ForwardingFactory(juceFactory);
    return moduleFactory;
}
