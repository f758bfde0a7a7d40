// The bypass switch travels with the saved state: a project saved with KORVANE bypassed
// reopens bypassed, in the private section JUCE's standard wrapper would write.
#include "HostState.h"
#include "HostedParameters.h"
#include "JucePrivateSection.h"
#include "SdkHost.h"
#include "SignalRunner.h"
#include "StateTestSupport.h"

using namespace Steinberg;

namespace
{
constexpr int callLength = 4096;

// Runs seeded noise through the instance in 512-sample blocks and returns the largest gap from the
// input delayed by the reported latency. Samples before the latency are skipped, because no
// delayed input exists there yet. A result near 0 means the instance is bypassed.
float largestErrorAgainstDelayedInput(juce::AudioPluginInstance& instance)
{
    const auto input = testhost::makeNoise(2, 8192, 0.5f, 9);
    const auto output = testhost::runSignal(instance, input, 512);
    const int latency = instance.getLatencySamples();
    float largest = 0.0f;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = latency; i < input.getNumSamples(); ++i)
            largest = std::max(largest, std::abs(output.getSample(ch, i) - input.getSample(ch, i - latency)));
    return largest;
}

// Keeps only the processor's blob of the component state and appends the given section, so the
// module's own section is replaced by one written as JUCE's wrapper writes it.
juce::MemoryBlock componentWithSection(const juce::MemoryBlock& component, const std::vector<char>& section)
{
    const auto blobSize = testhost::ProcessorBlob::frameSize(component);
    juce::MemoryBlock result(component.getData(), blobSize);
    result.append(section.data(), section.size());
    return result;
}
} // namespace

// As Steinberg's validator checks it: bypass on, save, bypass off, restore.
TEST(BypassState, ARestoredStateTurnsTheSwitchBackOnWithoutEditsToTheHost)
{
    sdkhost::SdkHost host;
    ASSERT_TRUE(host.isReady());
    ASSERT_EQ(host.setup(512), kResultOk);
    host.start();

    std::vector<float> audio[2];
    sdkhost::fillWithNoise(audio, 512, 1);
    sdkhost::OneChange on(host.bypassId, 0, 1.0);
    ASSERT_EQ(host.process(audio, 512, &on), kResultOk);
    // The controller is set too, so both the processor and the controller show bypass on before
    // the save.
    host.controller->setParamNormalized(host.bypassId, 1.0);
    const auto saved = host.saveComponentState();
    ASSERT_GT(saved.getSize(), 0u);

    sdkhost::OneChange off(host.bypassId, 0, 0.0);
    ASSERT_EQ(host.process(audio, 512, &off), kResultOk);
    host.controller->setParamNormalized(host.bypassId, 0.0);
    // Confirms the switch is really off, so only the restore can turn it back on.
    ASSERT_EQ(host.controller->getParamNormalized(host.bypassId), 0.0);

    // Counts edits from here on, so any edit the restore sends the host is seen.
    host.handler.edits = 0;
    ASSERT_EQ(host.restoreComponentState(saved), kResultOk);
    EXPECT_EQ(host.handler.edits, 0) << "a restore reached the host as edits";
    EXPECT_EQ(host.controller->getParamNormalized(host.bypassId), 1.0);

    std::vector<float> input[2];
    sdkhost::fillWithNoise(input, callLength, 2);
    std::vector<float> output[2] = { input[0], input[1] };
    // Eight calls of 512 samples, the announced size, with no parameter changes, so bypass can
    // only come from the restored state.
    for (int start = 0; start < callLength; start += 512)
    {
        std::vector<float> block[2];
        for (int ch = 0; ch < 2; ++ch)
            block[ch].assign(output[ch].begin() + start, output[ch].begin() + start + 512);
        ASSERT_EQ(host.process(block, 512, nullptr), kResultOk);
        for (int ch = 0; ch < 2; ++ch)
            std::copy(block[ch].begin(), block[ch].end(), output[ch].begin() + start);
    }
    const int latency = (int) host.processor->getLatencySamples();
    EXPECT_LE(sdkhost::largestDifferenceFromDelayedInput(input, output, latency, 0, callLength), 1.0e-6f);
}

// Reopening a project in a DAW: a fresh instance given the saved state, whoever wrote it.
TEST(BypassState, AFreshInstanceTakesTheSwitchFromTheStateWithTheValues)
{
    // The saver holds the saved values with bypass on; its component state is the base that every
    // wrapper-written case rebuilds.
    auto saver = makeKorvane(48000.0, 512);
    ASSERT_NE(saver, nullptr);
    applyValues(*saver, savedValues());
    testhost::setParameter(*saver, *saver->getBypassParameter(), 1.0f);
    juce::MemoryBlock saved;
    saver->getStateInformation(saved);
    const auto component = testhost::componentStateOf(saved);

    struct Case
    {
        const char* what;
        juce::MemoryBlock state;
        float bypass;
    };
    using testsupport::jucePrivateBypass;
    using testsupport::jucePrivateSection;
    // An empty section carries no switch, so it must leave bypass at its default of off.
    const Case cases[] = {
        { "saved by this module", saved, 1.0f },
        { "switch on, written by JUCE's standard wrapper",
          testhost::withComponentState(saved, componentWithSection(component, jucePrivateSection(jucePrivateBypass(true)))),
          1.0f },
        { "switch off, written by JUCE's standard wrapper",
          testhost::withComponentState(saved, componentWithSection(component, jucePrivateSection(jucePrivateBypass(false)))),
          0.0f },
        { "an empty section, as earlier versions wrote it",
          testhost::withComponentState(saved, componentWithSection(component, jucePrivateSection({}))), 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto instance = makeKorvane(48000.0, 512);
        ASSERT_NE(instance, nullptr);
        instance->setStateInformation(c.state.getData(), (int) c.state.getSize());
        EXPECT_EQ(instance->getBypassParameter()->getValue(), c.bypass);
        // The values must come back whatever the section says about the switch.
        EXPECT_TRUE(sameValues(readValues(*instance), savedValues())) << describe(readValues(*instance));
        // When bypass is on, the output must match the delayed input; when it is off, processing
        // changes the noise so much that the gap exceeds 0.05.
        if (c.bypass == 1.0f)
            EXPECT_LE(largestErrorAgainstDelayedInput(*instance), 1.0e-6f);
        else
            EXPECT_GT(largestErrorAgainstDelayedInput(*instance), 0.05f);
    }
}
