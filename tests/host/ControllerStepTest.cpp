// Values a host sets on the edit controller, read back through the controller itself: what a
// host that caches parameter values re-reads when the plug-in asks it to.
#include "SdkHost.h"
#include <gtest/gtest.h>
#include <limits>
#include <string>

using namespace Steinberg;

namespace
{
int valueRestarts(const sdkhost::EditCounter& handler)
{
    int count = 0;
    for (auto flags : handler.restarts)
        if ((flags & Vst::kParamValuesChanged) != 0)
            ++count;
    return count;
}
} // namespace

// A two-step parameter keeps its step and the host hears that its value changed; a value the
// controller keeps as sent asks nothing of the host. Nothing outside 0..1, NaN included, is kept.
TEST(ControllerStep, TheControllerKeepsTheStepAndAsksTheHostToReadItAgain)
{
    sdkhost::SdkHost host;
    ASSERT_TRUE(host.isReady());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();

    struct Case
    {
        const char* name;
        double before;
        double sent;
        double readsBack;
        bool asksForRestart;
    };
    const Case cases[] = { { "Mono", 0.0, 0.712, 1.0, true },           { "Mono", 1.0, 0.712, 1.0, true },
                           { "Mono", 1.0, 0.3, 0.0, true },             { "Mono", 0.0, 0.5, 1.0, true },
                           { "Mono", 1.0, 0.4999, 0.0, true },          { "Mono", 0.0, 1.0, 1.0, false },
                           { "Mono", 1.0, 0.0, 0.0, false },            { "Mono", 1.0, nan, 0.0, true },
                           { "Mono", 0.0, 1.5, 1.0, true },             { "Output Filtering", 0.0, 0.712, 1.0, true },
                           { "Bypass", 0.0, 0.712, 1.0, true },         { "Bypass", 1.0, 0.3, 0.0, true },
                           { "DAC Prescaler", 0.0, 0.712, 0.712, false }, { "Dry/Wet", 1.0, 0.712, 0.712, false },
                           { "Dry/Wet", 0.5, nan, 0.0, true },          { "Dry/Wet", 0.5, infinity, 1.0, true },
                           { "Dry/Wet", 0.5, -infinity, 0.0, true },    { "Dry/Wet", 0.5, -0.25, 0.0, true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " set to " + std::to_string(c.sent) + " from " + std::to_string(c.before));
        const auto id = sdkhost::parameterIdNamed(*host.controller, c.name);
        ASSERT_EQ(host.controller->setParamNormalized(id, c.before), kResultOk);
        host.handler.restarts.clear();

        EXPECT_EQ(host.controller->setParamNormalized(id, c.sent), kResultOk);
        EXPECT_EQ(host.controller->getParamNormalized(id), c.readsBack);
        EXPECT_EQ(valueRestarts(host.handler), c.asksForRestart ? 1 : 0);
    }
}

// The processor takes the step of a value as a float; the controller must agree with it even
// where the double a host sends rounds up to 0.5.
TEST(ControllerStep, TheControllerAndTheProcessorTakeTheSameStep)
{
    sdkhost::SdkHost host;
    ASSERT_TRUE(host.isReady());
    ASSERT_EQ(host.setup(512), kResultOk);
    host.start();
    std::vector<float> audio[2];
    sdkhost::fillWithNoise(audio, 512, 3);

    for (const char* name : { "Mono", "Bypass" })
        for (double sent : { 0.3, 0.4999, 0.49999999999, 0.5, 0.50000000001, 0.712 })
        {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(sent));
            const auto id = sdkhost::parameterIdNamed(*host.controller, name);
            sdkhost::OneChange change(id, 0, sent);
            ASSERT_EQ(host.process(audio, 512, &change), kResultOk);
            // The controller takes over the processor's values on a restore.
            ASSERT_EQ(host.restoreComponentState(host.saveComponentState()), kResultOk);
            const auto processorStep = host.controller->getParamNormalized(id);

            host.controller->setParamNormalized(id, sent);
            EXPECT_EQ(host.controller->getParamNormalized(id), processorStep);
            EXPECT_TRUE(processorStep == 0.0 || processorStep == 1.0) << processorStep;
        }
}

// A host that let go of its handler is asked nothing: the controller must not keep using it.
TEST(ControllerStep, NoRestartReachesAHandlerTheHostWithdrew)
{
    sdkhost::SdkHost host;
    ASSERT_TRUE(host.isReady());
    const auto mono = sdkhost::parameterIdNamed(*host.controller, "Mono");

    host.controller->setComponentHandler(nullptr);
    host.handler.restarts.clear();
    EXPECT_EQ(host.controller->setParamNormalized(mono, 0.712), kResultOk);
    EXPECT_EQ(host.controller->getParamNormalized(mono), 1.0);
    EXPECT_TRUE(host.handler.restarts.empty());
}

// Hosts ask the factory for the controller in more than one way; each must get the controller
// that keeps steps, not JUCE's behind it.
TEST(ControllerStep, EveryWayOfMakingTheControllerGivesTheOneThatKeepsSteps)
{
    const std::pair<const char*, const TUID*> interfaces[] = { { "IEditController", &Vst::IEditController::iid.toTUID() },
                                                                { "FUnknown", &FUnknown::iid.toTUID() },
                                                                { "IPluginBase", &IPluginBase::iid.toTUID() } };
    for (const auto& [name, iid] : interfaces)
    {
        SCOPED_TRACE(name);
        sdkhost::SdkHost host(*iid);
        ASSERT_TRUE(host.isReady());
        const auto mono = sdkhost::parameterIdNamed(*host.controller, "Mono");
        host.controller->setParamNormalized(mono, 0.712);
        EXPECT_EQ(host.controller->getParamNormalized(mono), 1.0);
    }
}
