// Whatever a host or an upstream plug-in sends, the output stays finite, and once the
// damage has passed the instance plays as if it had never seen it.
#include "SignalPathAnalysis.h"
#include "SignalPathSupport.h"
#include "SignalRunner.h"
#include <functional>
#include <limits>

using namespace signalpath;

namespace
{
struct BadInput
{
    const char* name;
    bool leftOnly;
    std::function<float(int index, float clean, double rate)> value;
};

const std::vector<BadInput>& badInputs()
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float infinity = std::numeric_limits<float>::infinity();
    constexpr float largest = std::numeric_limits<float>::max();
    constexpr float denormal = std::numeric_limits<float>::denorm_min();
    auto alternate = [](int i, float v) { return i % 2 == 0 ? v : -v; };
    auto square = [](int i, double rate, float level) { return (int) (i / (rate / 200.0)) % 2 == 0 ? level : -level; };

    static const std::vector<BadInput> inputs {
        { "NaN", false, [=](int, float, double) { return nan; } },
        { "NaN in every 7th sample", false, [=](int i, float clean, double) { return i % 7 == 0 ? nan : clean; } },
        { "+infinity", false, [=](int, float, double) { return infinity; } },
        { "-infinity", false, [=](int, float, double) { return -infinity; } },
        { "+-1e30", false, [=](int i, float, double) { return alternate(i, 1.0e30f); } },
        { "+-largest float", false, [=](int i, float, double) { return alternate(i, largest); } },
        { "denormals", false, [=](int i, float, double) { return alternate(i, denormal * (float) (1 + i % 1000)); } },
        { "full-scale square", false, [=](int i, float, double rate) { return square(i, rate, 1.0f); } },
        { "square at four times full scale", false, [=](int i, float, double rate) { return square(i, rate, 4.0f); } },
        { "NaN in the left channel only", true, [=](int, float, double) { return nan; } },
    };
    return inputs;
}

struct RobustnessCase
{
    double rate;
    std::vector<int> blocks;
    std::vector<Setting> settings;
    const char* what;
    bool mono = false;
};

std::string describe(const RobustnessCase& c)
{
    std::string text = describeRate(c.rate) + ", " + c.what + ", blocks";
    for (auto size : c.blocks)
        text += " " + std::to_string(size);
    return text;
}

// A lead-in, then per bad input a burst followed by clean signal.
constexpr double leadIn = 0.1, burst = 0.05, afterBurst = 0.25;
// The converters flush a burst within a few milliseconds and the low-pass forgets it
// within a hundred chip samples; the comparison starts well after both.
constexpr double settling = 0.1;
// Measured: once settled, the output is bit for bit the undisturbed twin's.
constexpr float twinAccuracy = 1.0e-6f;
} // namespace

// Each instance gets every bad input in turn, each as a burst inside a clean signal; a twin
// with the same settings gets the clean signal throughout. The converters and the low-pass
// forget what they saw, the hold counts chip samples whatever their values, so after a burst
// the two must agree again.
TEST(SignalPathRobustness, NoInputMakesTheOutputNonFiniteAndTheInstanceRecoversAfterEach)
{
    const std::vector<Setting> defaults {};
    const std::vector<Setting> everythingOn { { "DAC Prescaler", 1.0f },
                                              { "Output Filtering", 1.0f },
                                              { "Mono", 1.0f },
                                              { "Dry/Wet", 0.5f } };
    const std::vector<RobustnessCase> cases {
        { 8000.0, { 1, 333, 8192 }, defaults, "defaults" },
        { 44100.0, { 64 }, defaults, "defaults" },
        { 192000.0, { 4096, 17 }, defaults, "defaults" },
        { 8000.0, { 1, 333, 8192 }, everythingOn, "prescaler 32, Crystal Clear, mono, half wet", true },
        { 44100.0, { 64 }, everythingOn, "prescaler 32, Crystal Clear, mono, half wet", true },
        { 192000.0, { 4096, 17 }, everythingOn, "prescaler 32, Crystal Clear, mono, half wet", true },
        { 44100.0, { 512, 1 }, dryOnly(), "dry only" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(describe(c));
        const int prepared = *std::max_element(c.blocks.begin(), c.blocks.end());
        auto instance = makeKorvaneWith(c.rate, prepared, c.settings);
        auto twin = makeKorvaneWith(c.rate, prepared, c.settings);
        ASSERT_NE(instance, nullptr);
        ASSERT_NE(twin, nullptr);

        const int lead = (int) (leadIn * c.rate);
        const int segment = (int) ((burst + afterBurst) * c.rate);
        const int burstLength = (int) (burst * c.rate);
        const int length = lead + segment * (int) badInputs().size();

        auto clean = makeTones(2, length, c.rate, { { 440.0, 0.5, 0.0 } });
        const auto right = makeTones(1, length, c.rate, { { 620.0, 0.4, 0.0 } });
        clean.copyFrom(1, 0, right, 0, 0, length);

        auto damaged = clean;
        for (size_t k = 0; k < badInputs().size(); ++k)
        {
            const auto& bad = badInputs()[k];
            const int start = lead + (int) k * segment;
            for (int ch = 0; ch < (bad.leftOnly ? 1 : 2); ++ch)
                for (int i = start; i < start + burstLength; ++i)
                    damaged.setSample(ch, i, bad.value(i, clean.getSample(ch, i), c.rate));
        }

        const auto output = testhost::runSignal(*instance, damaged, c.blocks);
        const auto expected = testhost::runSignal(*twin, clean, c.blocks);
        ASSERT_EQ(output.getNumChannels(), 2);

        for (size_t k = 0; k < badInputs().size(); ++k)
        {
            const auto& bad = badInputs()[k];
            SCOPED_TRACE(bad.name);
            const int start = lead + (int) k * segment;
            const int end = start + segment;
            for (int ch = 0; ch < 2; ++ch)
            {
                SCOPED_TRACE("channel " + std::to_string(ch));
                bool finite = true;
                for (int i = start; i < end && finite; ++i)
                    finite = std::isfinite(output.getSample(ch, i));
                EXPECT_TRUE(finite);

                // The burst did reach the output: the comparison below can tell.
                if (ch == 0 || !bad.leftOnly || c.mono)
                {
                    EXPECT_GT(largestDifference(output, ch, expected, ch, start, end).largest, 0.01f);
                }

                const int recovered = start + burstLength + (int) (settling * c.rate);
                const auto afterwards = largestDifference(output, ch, expected, ch, recovered, end);
                EXPECT_LE(afterwards.largest, twinAccuracy) << "at sample " << afterwards.at;

                // Without mono, damage in one channel stays there.
                if (bad.leftOnly && ch == 1 && !c.mono)
                {
                    const auto during = largestDifference(output, 1, expected, 1, start, end);
                    EXPECT_LE(during.largest, twinAccuracy) << "at sample " << during.at;
                }
            }
        }
    }
}
