#pragma once

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>

namespace testhost
{
// The first audio effect of a module's factory and its edit controller, made, initialised and
// connected as a host built on the SDK's interfaces alone does it; on destruction they are
// disconnected, terminated and released in the order such a host keeps.
class SdkInstance
{
public:
    // `handler`, when given, becomes the controller's component handler until destruction.
    // `controllerInterface` is the interface the controller is asked for when it is made; the
    // IEditController is then taken from what came back.
    SdkInstance(Steinberg::IPluginFactory& factory, Steinberg::Vst::IComponentHandler* handler,
                const Steinberg::TUID& controllerInterface = Steinberg::Vst::IEditController::iid);
    ~SdkInstance();
    SdkInstance(const SdkInstance&) = delete;
    SdkInstance& operator=(const SdkInstance&) = delete;

    // Both the component and the controller were made and initialised.
    bool isMade() const { return made; }
    // Both answered IConnectionPoint and were connected to each other.
    bool isConnected() const { return componentPoint != nullptr && controllerPoint != nullptr; }

    Steinberg::Vst::IComponent* getComponent() const { return component; }
    Steinberg::Vst::IEditController* getController() const { return controller; }

private:
    void make(Steinberg::IPluginFactory& factory, const Steinberg::TUID& controllerInterface);

    const bool hasHandler;
    bool made = false;
    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IEditController* controller = nullptr;
    Steinberg::Vst::IConnectionPoint* componentPoint = nullptr;
    Steinberg::Vst::IConnectionPoint* controllerPoint = nullptr;
};
} // namespace testhost
