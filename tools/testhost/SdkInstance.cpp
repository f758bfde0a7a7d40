/*
 * Makes a module's first audio effect and its edit controller from the factory, connects them, and
 * tears them down again. The constructor runs make, installs the handler, then queries both
 * IConnectionPoints and connects each to the other. The destructor undoes this in reverse: it
 * disconnects and drops the points, clears the handler, terminates and releases the controller,
 * then the component.
 */
#include "SdkInstance.h"
#include "SdkReferences.h"
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <string>

namespace testhost
{
using namespace Steinberg;

SdkInstance::SdkInstance(IPluginFactory& factory, Vst::IComponentHandler* handler, const TUID& controllerInterface)
    : hasHandler(handler != nullptr)
{
    // When make fails, no handler is set and no points are queried; the destructor then only
    // terminates and releases what exists.
    make(factory, controllerInterface);
    if (!made)
        return;
    if (handler != nullptr)
        controller->setComponentHandler(handler);
    componentPoint = query<Vst::IConnectionPoint>(component);
    controllerPoint = query<Vst::IConnectionPoint>(controller);
    if (isConnected())
    {
        componentPoint->connect(controllerPoint);
        controllerPoint->connect(componentPoint);
    }
}

void SdkInstance::make(IPluginFactory& factory, const TUID& controllerInterface)
{
    // The search stops at the first audio-effect class whose createInstance filled component;
    // later classes are not tried.
    for (int32 i = 0; i < factory.countClasses() && component == nullptr; ++i)
    {
        PClassInfo info {};
        if (factory.getClassInfo(i, &info) == kResultOk && std::string(info.category) == kVstAudioEffectClass)
            factory.createInstance(info.cid, Vst::IComponent::iid, reinterpret_cast<void**>(&component));
    }
    TUID controllerId {};
    FUnknown* created = nullptr;
    if (component == nullptr || component->initialize(nullptr) != kResultOk
        || component->getControllerClassId(controllerId) != kResultOk
        || factory.createInstance(controllerId, controllerInterface, reinterpret_cast<void**>(&created)) != kResultOk
        || created == nullptr)
        return;
    // query takes its own reference, so the one createInstance gave is dropped at once. A failed
    // query leaves controller null and made false.
    controller = query<Vst::IEditController>(created);
    created->release();
    made = controller != nullptr && controller->initialize(nullptr) == kResultOk;
}

SdkInstance::~SdkInstance()
{
    if (isConnected())
    {
        componentPoint->disconnect(controllerPoint);
        controllerPoint->disconnect(componentPoint);
    }
    release(componentPoint);
    release(controllerPoint);
    if (controller != nullptr)
    {
        if (hasHandler)
            controller->setComponentHandler(nullptr);
        controller->terminate();
    }
    release(controller);
    if (component != nullptr)
        component->terminate();
    release(component);
}
} // namespace testhost
