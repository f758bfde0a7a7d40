#pragma once

#include "SdkInstance.h"
#include "SdkModule.h"
#include "SdkReferences.h"
#include <juce_core/juce_core.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>
#include <memory>
#include <utility>
#include <vector>

// A host made of the VST3 SDK's interfaces alone, for what JUCE's hosting hides: parameter
// changes at an offset inside a call, the component's raw state, the edits a plug-in sends.
namespace sdkhost
{
// The SDK's interfaces have no virtual destructors; these objects live on the stack.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
template <typename Interface>
class OnStack : public Interface
{
public:
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID queried, void** object) override
    {
        const bool known = Steinberg::FUnknownPrivate::iidEqual(queried, Interface::iid)
                           || Steinberg::FUnknownPrivate::iidEqual(queried, Steinberg::FUnknown::iid);
        *object = known ? this : nullptr;
        return known ? Steinberg::kResultOk : Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
};

// One parameter's queue of several points, as a host's automation hands a ramp over.
class PointsChange : public OnStack<Steinberg::Vst::IParameterChanges>
{
public:
    struct Point
    {
        Steinberg::int32 offset;
        double value;
    };

    PointsChange(Steinberg::Vst::ParamID id, std::vector<Point> points) : queue(id, std::move(points)) {}

    Steinberg::int32 PLUGIN_API getParameterCount() override { return 1; }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32 index) override
    {
        return index == 0 ? &queue : nullptr;
    }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const Steinberg::Vst::ParamID&,
                                                                   Steinberg::int32&) override
    {
        return nullptr;
    }

private:
    class Queue final : public OnStack<Steinberg::Vst::IParamValueQueue>
    {
    public:
        Queue(Steinberg::Vst::ParamID parameter, std::vector<Point> all) : id(parameter), points(std::move(all)) {}

        Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return id; }
        Steinberg::int32 PLUGIN_API getPointCount() override { return (Steinberg::int32) points.size(); }
        Steinberg::tresult PLUGIN_API getPoint(Steinberg::int32 index, Steinberg::int32& offset,
                                               Steinberg::Vst::ParamValue& value) override
        {
            if (index < 0 || index >= getPointCount())
                return Steinberg::kResultFalse;
            offset = points[(size_t) index].offset;
            value = points[(size_t) index].value;
            return Steinberg::kResultOk;
        }
        Steinberg::tresult PLUGIN_API addPoint(Steinberg::int32, Steinberg::Vst::ParamValue,
                                               Steinberg::int32&) override
        {
            return Steinberg::kResultFalse;
        }

    private:
        Steinberg::Vst::ParamID id;
        std::vector<Point> points;
    };

    Queue queue;
};

// One parameter moving to one value at one offset of the call, as a host's automation hands it over.
class OneChange final : public PointsChange
{
public:
    OneChange(Steinberg::Vst::ParamID id, Steinberg::int32 offset, double value)
        : PointsChange(id, { { offset, value } })
    {
    }
};

// Counts the edits the plug-in's controller sends the host, and keeps the flags of each
// restart it asks for.
class EditCounter final : public OnStack<Steinberg::Vst::IComponentHandler>
{
public:
    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID) override { return count(); }
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue) override
    {
        return count();
    }
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID) override { return count(); }
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override
    {
        restarts.push_back(flags);
        return Steinberg::kResultOk;
    }

    int edits = 0;
    std::vector<Steinberg::int32> restarts;

private:
    Steinberg::tresult count()
    {
        ++edits;
        return Steinberg::kResultOk;
    }
};
#pragma GCC diagnostic pop

// The built module opened by path, one audio component and its controller made from its
// factory and connected, as a host does it with the SDK's interfaces alone.
class SdkHost
{
public:
    static constexpr double rate = 44100.0;

    // `controllerInterface` is the interface the controller is asked for when it is made;
    // the host then takes its IEditController from what it got.
    explicit SdkHost(const Steinberg::TUID& controllerInterface = Steinberg::Vst::IEditController::iid);
    ~SdkHost();

    bool isReady() const { return processor != nullptr && hasBypass; }

    Steinberg::tresult setup(Steinberg::int32 largestBlock);
    void start();

    // One process call over both channels of `audio`, in place.
    Steinberg::tresult process(std::vector<float> (&audio)[2], Steinberg::int32 numSamples,
                               Steinberg::Vst::IParameterChanges* changes);

    // The component's state as a host saves it, and a restore as a host does it: the component
    // first, then the controller from the same bytes.
    juce::MemoryBlock saveComponentState();
    Steinberg::tresult restoreComponentState(const juce::MemoryBlock& state);

    Steinberg::int32 busCount(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection direction)
    {
        return component->getBusCount(type, direction);
    }

    Steinberg::Vst::IAudioProcessor* processor = nullptr;
    Steinberg::Vst::IEditController* controller = nullptr;
    Steinberg::Vst::ParamID bypassId = 0;
    EditCounter handler;

private:
    testhost::SdkModule module;
    std::unique_ptr<testhost::SdkInstance> instance;
    Steinberg::Vst::IComponent* component = nullptr;
    bool hasBypass = false;
    bool active = false;
};

// The id of the controller's parameter whose title is `name`; throws when there is none.
Steinberg::Vst::ParamID parameterIdNamed(Steinberg::Vst::IEditController& controller, const juce::String& name);

// Both channels filled with `length` samples of noise.
void fillWithNoise(std::vector<float> (&audio)[2], int length, juce::int64 seed);

// The largest difference, over [from, to) of both channels, between the output and the
// input `latency` samples earlier: what a bypassed instance gives back.
float largestDifferenceFromDelayedInput(const std::vector<float> (&input)[2], const std::vector<float> (&output)[2],
                                        int latency, int from, int to);

using testhost::query;
} // namespace sdkhost
