/*
 * Drives the built plug-in through the VST3 SDK's interfaces alone. The constructor loads the
 * module, makes a connected component and controller, finds the bypass parameter, activates bus 0
 * each way and then queries the audio processor. Callers run setup, then start, then any number of
 * process calls; the destructor undoes start only if it ran. Saving and restoring state go through
 * an in-memory stream, and the free helpers look up parameters by title, make noise and compare
 * output with delayed input.
 */
#include "SdkHost.h"
#include <public.sdk/source/common/memorystream.h>
#include <stdexcept>

using namespace Steinberg;

namespace sdkhost
{
SdkHost::SdkHost(const TUID& controllerInterface) : module(KORVANE_VST3_PATH)
{
    // Each early return leaves processor null, so isReady reports false.
    if (module.getFactory() == nullptr)
        return;
    instance = std::make_unique<testhost::SdkInstance>(*module.getFactory(), &handler, controllerInterface);
    component = instance->getComponent();
    controller = instance->getController();
    if (!instance->isMade() || !instance->isConnected())
        return;

    for (int32 i = 0; i < controller->getParameterCount(); ++i)
    {
        Vst::ParameterInfo info {};
        // If several parameters carry the bypass flag, the last one found wins.
        if (controller->getParameterInfo(i, info) == kResultOk && (info.flags & Vst::ParameterInfo::kIsBypass) != 0)
        {
            bypassId = info.id;
            hasBypass = true;
        }
    }
    for (auto direction : { Vst::kInput, Vst::kOutput })
        component->activateBus(Vst::kAudio, direction, 0, true);
    processor = query<Vst::IAudioProcessor>(component);
}

SdkHost::~SdkHost()
{
    // Set only by start, so processing is switched off only after it was switched on.
    if (active)
    {
        processor->setProcessing(false);
        component->setActive(false);
    }
    // The processor reference is released before the instance that made it is destroyed.
    testhost::release(processor);
    instance.reset();
}

tresult SdkHost::setup(int32 largestBlock)
{
    Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, largestBlock, rate };
    return processor->setupProcessing(setup);
}

void SdkHost::start()
{
    component->setActive(true);
    processor->setProcessing(true);
    active = true;
}

tresult SdkHost::process(std::vector<float> (&audio)[2], int32 numSamples, Vst::IParameterChanges* changes)
{
    // Input and output share these pointers, so processing is in place; each vector must hold at
    // least numSamples floats.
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

juce::MemoryBlock SdkHost::saveComponentState()
{
    MemoryStream stream;
    if (component->getState(&stream) != kResultOk)
        return {};
    return juce::MemoryBlock(stream.getData(), (size_t) stream.getSize());
}

tresult SdkHost::restoreComponentState(const juce::MemoryBlock& state)
{
    MemoryStream stream(const_cast<void*>(state.getData()), (TSize) state.getSize());
    const auto result = component->setState(&stream);
    // setState has read the stream to its end; rewinding lets the controller read the same bytes.
    // Only the component's result is returned.
    stream.seek(0, IBStream::kIBSeekSet, nullptr);
    controller->setComponentState(&stream);
    return result;
}

Vst::ParamID parameterIdNamed(Vst::IEditController& controller, const juce::String& name)
{
    for (int32 i = 0; i < controller.getParameterCount(); ++i)
    {
        Vst::ParameterInfo info {};
        // Titles are UTF-16, and the first match wins.
        if (controller.getParameterInfo(i, info) == kResultOk
            && juce::String(juce::CharPointer_UTF16(reinterpret_cast<const juce::CharPointer_UTF16::CharType*>(info.title)))
                   == name)
            return info.id;
    }
    throw std::runtime_error("no parameter named " + name.toStdString());
}

void fillWithNoise(std::vector<float> (&audio)[2], int length, juce::int64 seed)
{
    juce::Random random(seed);
    for (auto& channel : audio)
    {
        channel.resize((size_t) length);
        for (auto& sample : channel)
            sample = 0.5f * (2.0f * random.nextFloat() - 1.0f);
    }
}

float largestDifferenceFromDelayedInput(const std::vector<float> (&input)[2], const std::vector<float> (&output)[2],
                                        int latency, int from, int to)
{
    float largest = 0.0f;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = std::max(from, latency); i < to; ++i)
            largest = std::max(largest, std::abs(output[ch][(size_t) i] - input[ch][(size_t) (i - latency)]));
    return largest;
}
} // namespace sdkhost
