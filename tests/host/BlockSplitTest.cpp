// A host that breaks its announcement sends more samples in one process call than it set up
// for. The module cuts such a call into blocks of the announced size, and a parameter change
// takes effect with the block that holds its sample offset. Driven through the VST3 SDK's own
// interfaces, since only they place a change at an offset inside a call.
#include "FactoryInfo.h"
#include <gtest/gtest.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>
#include <string>

using namespace Steinberg;

namespace
{
constexpr double rate = 44100.0;
constexpr int32 callLength = 8192;

// The SDK's interfaces have no virtual destructors; these objects live on the stack.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
template <typename Interface>
class OnStack : public Interface
{
public:
    tresult PLUGIN_API queryInterface(const TUID queried, void** object) override
    {
        const bool known = FUnknownPrivate::iidEqual(queried, Interface::iid)
                           || FUnknownPrivate::iidEqual(queried, FUnknown::iid);
        *object = known ? this : nullptr;
        return known ? kResultOk : kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
};

// One parameter moving to one value at one offset of the call, as a host's automation hands it over.
class OneChange final : public OnStack<Vst::IParameterChanges>
{
public:
    OneChange(Vst::ParamID id, int32 offset, double value) : queue(id, offset, value) {}

    int32 PLUGIN_API getParameterCount() override { return 1; }
    Vst::IParamValueQueue* PLUGIN_API getParameterData(int32 index) override
    {
        return index == 0 ? &queue : nullptr;
    }
    Vst::IParamValueQueue* PLUGIN_API addParameterData(const Vst::ParamID&, int32&) override { return nullptr; }

private:
    class Queue final : public OnStack<Vst::IParamValueQueue>
    {
    public:
        Queue(Vst::ParamID parameter, int32 offset, double value) : id(parameter), at(offset), to(value) {}

        Vst::ParamID PLUGIN_API getParameterId() override { return id; }
        int32 PLUGIN_API getPointCount() override { return 1; }
        tresult PLUGIN_API getPoint(int32 index, int32& offset, Vst::ParamValue& value) override
        {
            if (index != 0)
                return kResultFalse;
            offset = at;
            value = to;
            return kResultOk;
        }
        tresult PLUGIN_API addPoint(int32, Vst::ParamValue, int32&) override { return kResultFalse; }

    private:
        Vst::ParamID id;
        int32 at;
        double to;
    };

    Queue queue;
};
#pragma GCC diagnostic pop

template <typename Interface>
Interface* query(FUnknown* object)
{
    void* result = nullptr;
    return object != nullptr && object->queryInterface(Interface::iid, &result) == kResultOk
               ? static_cast<Interface*>(result)
               : nullptr;
}

template <typename Interface>
void release(Interface*& object)
{
    if (object != nullptr)
        object->release();
    object = nullptr;
}

// The built module opened by path, one audio component and its controller made from its
// factory and connected, as a host does it with the SDK's interfaces alone.
class SdkHost
{
public:
    SdkHost()
    {
        if (!library.open(testhost::moduleFileOf(KORVANE_VST3_PATH).getFullPathName()))
            return;
        auto entry = reinterpret_cast<bool (*)(void*)>(library.getFunction("ModuleEntry"));
        auto getFactory = reinterpret_cast<IPluginFactory* (*)()>(library.getFunction("GetPluginFactory"));
        exit = reinterpret_cast<bool (*)()>(library.getFunction("ModuleExit"));
        if (entry == nullptr || getFactory == nullptr || exit == nullptr || !entry(library.getNativeHandle()))
        {
            exit = nullptr;
            return;
        }
        factory = getFactory();
        if (factory == nullptr)
            return;

        for (int32 i = 0; i < factory->countClasses() && component == nullptr; ++i)
        {
            PClassInfo info {};
            if (factory->getClassInfo(i, &info) == kResultOk
                && std::string(info.category) == kVstAudioEffectClass)
                factory->createInstance(info.cid, Vst::IComponent::iid, reinterpret_cast<void**>(&component));
        }
        if (component == nullptr || component->initialize(nullptr) != kResultOk)
            return;
        processor = query<Vst::IAudioProcessor>(component);

        TUID controllerId {};
        if (component->getControllerClassId(controllerId) != kResultOk
            || factory->createInstance(controllerId, Vst::IEditController::iid, reinterpret_cast<void**>(&controller))
                   != kResultOk
            || controller->initialize(nullptr) != kResultOk)
            return;
        componentPoint = query<Vst::IConnectionPoint>(component);
        controllerPoint = query<Vst::IConnectionPoint>(controller);
        if (componentPoint == nullptr || controllerPoint == nullptr)
            return;
        componentPoint->connect(controllerPoint);
        controllerPoint->connect(componentPoint);

        for (int32 i = 0; i < controller->getParameterCount(); ++i)
        {
            Vst::ParameterInfo info {};
            if (controller->getParameterInfo(i, info) == kResultOk && (info.flags & Vst::ParameterInfo::kIsBypass) != 0)
            {
                bypassId = info.id;
                hasBypass = true;
            }
        }
        for (auto direction : { Vst::kInput, Vst::kOutput })
            component->activateBus(Vst::kAudio, direction, 0, true);
    }

    ~SdkHost()
    {
        if (active)
        {
            processor->setProcessing(false);
            component->setActive(false);
        }
        if (componentPoint != nullptr && controllerPoint != nullptr)
        {
            componentPoint->disconnect(controllerPoint);
            controllerPoint->disconnect(componentPoint);
        }
        release(componentPoint);
        release(controllerPoint);
        if (controller != nullptr)
            controller->terminate();
        release(controller);
        release(processor);
        if (component != nullptr)
            component->terminate();
        release(component);
        release(factory);
        if (exit != nullptr)
            exit();
    }

    bool isReady() const { return processor != nullptr && hasBypass; }

    tresult setup(int32 largestBlock)
    {
        Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, largestBlock, rate };
        return processor->setupProcessing(setup);
    }

    void start()
    {
        component->setActive(true);
        processor->setProcessing(true);
        active = true;
    }

    // One process call over both channels of `audio`, in place.
    tresult process(std::vector<float> (&audio)[2], int32 numSamples, Vst::IParameterChanges* changes)
    {
        float* channels[2] = { audio[0].data(), audio[1].data() };
        Vst::AudioBusBuffers input {};
        Vst::AudioBusBuffers output {};
        input.numChannels = output.numChannels = 2;
        input.channelBuffers32 = output.channelBuffers32 = channels;

        Vst::ProcessData data {};
        data.processMode = Vst::kRealtime;
        data.symbolicSampleSize = Vst::kSample32;
        data.numSamples = numSamples;
        data.numInputs = data.numOutputs = 1;
        data.inputs = &input;
        data.outputs = &output;
        data.inputParameterChanges = changes;
        return processor->process(data);
    }

    Vst::IAudioProcessor* processor = nullptr;
    Vst::ParamID bypassId = 0;

private:
    juce::DynamicLibrary library;
    bool (*exit)() = nullptr;
    IPluginFactory* factory = nullptr;
    Vst::IComponent* component = nullptr;
    Vst::IEditController* controller = nullptr;
    Vst::IConnectionPoint* componentPoint = nullptr;
    Vst::IConnectionPoint* controllerPoint = nullptr;
    bool hasBypass = false;
    bool active = false;
};

void fillWithNoise(std::vector<float> (&audio)[2], juce::int64 seed)
{
    juce::Random random(seed);
    for (auto& channel : audio)
    {
        channel.resize((size_t) callLength);
        for (auto& sample : channel)
            sample = 0.5f * (2.0f * random.nextFloat() - 1.0f);
    }
}

// The largest difference, over [from, to) of both channels, between the output and the
// input `latency` samples earlier: what a bypassed instance gives back.
float largestDifferenceFromDelayedInput(const std::vector<float> (&input)[2], const std::vector<float> (&output)[2],
                                        int latency, int from, int to)
{
    float largest = 0.0f;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = std::max(from, latency); i < to; ++i)
            largest = std::max(largest, std::abs(output[ch][(size_t) i] - input[ch][(size_t) (i - latency)]));
    return largest;
}

// Runs one call of noise with bypass switched on at `offset`, and checks that the instance
// switches exactly at `switchesAt`: before it the converter's sound, from it on the input
// delayed by the latency.
void expectBypassFrom(SdkHost& host, int32 offset, int switchesAt)
{
    std::vector<float> input[2];
    fillWithNoise(input, 11);
    std::vector<float> audio[2] = { input[0], input[1] };
    OneChange bypassOn(host.bypassId, offset, 1.0);
    ASSERT_EQ(host.process(audio, callLength, &bypassOn), kResultOk);

    const int latency = (int) host.processor->getLatencySamples();
    ASSERT_LT(latency, 1024);
    EXPECT_LE(largestDifferenceFromDelayedInput(input, audio, latency, switchesAt, callLength), 1.0e-6f);
    // The low-passed 8-bit version of full-band noise is nowhere near the noise itself.
    if (switchesAt > latency)
    {
        EXPECT_GT(largestDifferenceFromDelayedInput(input, audio, latency, std::max(0, switchesAt - 256), switchesAt),
                  0.05f);
    }
}
} // namespace

TEST(BlockSplit, AChangeInsideALongCallTakesEffectWithTheAnnouncedBlockThatHoldsIt)
{
    struct Case
    {
        int32 announced;
        int32 offset;
        int switchesAt;
    };
    // Blocks of 64, single samples (8,192 calls into the wrapper, the first one bypassed),
    // and offsets before and after the call, which count as its first and last sample.
    const Case cases[] = { { 64, 5000, 4992 }, { 1, 5000, 5000 }, { 1, 0, 0 }, { 1000, 9000, 8000 }, { 1000, -7, 0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("announced " + std::to_string(c.announced) + ", change at " + std::to_string(c.offset));
        SdkHost host;
        ASSERT_TRUE(host.isReady());
        ASSERT_EQ(host.setup(c.announced), kResultOk);
        host.start();
        expectBypassFrom(host, c.offset, c.switchesAt);
    }
}

// Announcing no room at all would leave the wrapper's scratch empty and every call too long
// for it: the announcement is refused and the one before it stays in force.
TEST(BlockSplit, AnAnnouncementOfNoRoomIsRefusedAndThePreviousOneHolds)
{
    SdkHost host;
    ASSERT_TRUE(host.isReady());
    ASSERT_EQ(host.setup(64), kResultOk);
    EXPECT_NE(host.setup(0), kResultOk);
    EXPECT_NE(host.setup(-1), kResultOk);
    host.start();
    expectBypassFrom(host, 5000, 4992);
}

TEST(BlockSplit, ANegativeSampleCountIsRefusedAndNothingIsWritten)
{
    SdkHost host;
    ASSERT_TRUE(host.isReady());
    ASSERT_EQ(host.setup(64), kResultOk);
    host.start();

    std::vector<float> audio[2];
    fillWithNoise(audio, 5);
    const std::vector<float> before[2] = { audio[0], audio[1] };
    EXPECT_NE(host.process(audio, -1, nullptr), kResultOk);
    EXPECT_EQ(audio[0], before[0]);
    EXPECT_EQ(audio[1], before[1]);
}
