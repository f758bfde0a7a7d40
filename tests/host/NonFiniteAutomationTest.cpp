// Automation points that are not finite numbers, as a faulty host sends them in a process call.
// JUCE's wrapper would hand such a point to its parameter as it is.
#include "SdkHost.h"
#include <gtest/gtest.h>
#include <limits>
#include <string>

using namespace Steinberg;
using sdkhost::PointsChange;

namespace
{
std::string describe(const std::vector<PointsChange::Point>& points)
{
    std::string text;
    for (const auto& p : points)
        text += std::to_string(p.value) + " at " + std::to_string(p.offset) + "; ";
    return text;
}
} // namespace

// A point that is not a finite number leaves the parameter at the value it had before that
// point; finite points around it take effect as usual, in a call of the announced size and in
// one the module cuts into blocks.
TEST(NonFiniteAutomation, APointThatIsNotAFiniteNumberLeavesTheParameterAsItWas)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case
    {
        int32 length;
        std::vector<PointsChange::Point> points;
        double readsBack;
    };
    const Case cases[] = {
        { 512, { { 0, nan } }, 0.25 },
        { 512, { { 0, infinity } }, 0.25 },
        { 512, { { 0, -infinity } }, 0.25 },
        { 512, { { 0, 0.6 }, { 100, nan } }, 0.6 },
        { 512, { { 0, nan }, { 100, 0.7 } }, 0.7 },
        { 512, { { 0, nan }, { 100, nan }, { 200, nan } }, 0.25 },
        { 2048, { { 10, 0.6 }, { 1500, nan } }, 0.6 },
        { 2048, { { 10, nan }, { 1500, 0.7 }, { 1600, -infinity } }, 0.7 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.length) + " samples: " + describe(c.points));
        sdkhost::SdkHost host;
        ASSERT_TRUE(host.isReady());
        ASSERT_EQ(host.setup(512), kResultOk);
        host.start();
        const auto id = sdkhost::parameterIdNamed(*host.controller, "Dry/Wet");
        std::vector<float> audio[2];
        sdkhost::fillWithNoise(audio, c.length, 5);

        PointsChange before(id, { { 0, 0.25 } });
        ASSERT_EQ(host.process(audio, 512, &before), kResultOk);
        PointsChange change(id, c.points);
        ASSERT_EQ(host.process(audio, c.length, &change), kResultOk);

        // The controller takes over the processor's values on a restore.
        ASSERT_EQ(host.restoreComponentState(host.saveComponentState()), kResultOk);
        EXPECT_NEAR(host.controller->getParamNormalized(id), c.readsBack, 1.0e-6);
    }
}
