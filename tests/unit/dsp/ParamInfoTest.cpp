/*
 * Tests the parameter descriptions that the smoothed filter and LowPass6 report for indices 0 to
 * 2: id, label, name, range, default, and the mapping between native values and a 0-to-1 control
 * value. Index 0 maps linearly, index 1 linearly with rounding to whole orders, and index 2
 * logarithmically. Bad indices and a default-constructed info must throw a logic_error carrying a
 * fixed message.
 */
#include "DspTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

using namespace DspTest;

namespace
{
// One expected row of the table; index is the position asked for and id is what the info reports,
// and the two can differ (index 1 reports id 7).
struct InfoCase
{
    int index;
    int id;
    const char* label;
    const char* name;
    double minValue;
    double maxValue;
    double defaultValue;
};

class ParamInfoTable : public ::testing::TestWithParam<InfoCase>
{
};

TEST_P(ParamInfoTable, DescribesEachParameter)
{
    const InfoCase& c = GetParam();
    SmoothedFilter filter(1024);
    const Dsp::ParamInfo info = filter.getParamInfo(c.index);
    EXPECT_EQ(info.getId(), c.id);
    EXPECT_EQ(std::string(info.getLabel()), c.label);
    EXPECT_EQ(std::string(info.getName()), c.name);
    EXPECT_EQ(info.getMin(), c.minValue);
    EXPECT_EQ(info.getMax(), c.maxValue);
    EXPECT_EQ(info.getDefaultValue(), c.defaultValue);
    // Every mapping spans its range from control 0 to 1.
    EXPECT_NEAR(info.toControlValue(c.minValue), 0.0, 1e-12);
    EXPECT_NEAR(info.toControlValue(c.maxValue), 1.0, 1e-12);
    // The tolerance scales with the maximum, so the 22040 cutoff allows about 2.2e-5 of error.
    EXPECT_NEAR(info.toNativeValue(0.0), c.minValue, 1e-9 * c.maxValue);
    EXPECT_NEAR(info.toNativeValue(1.0), c.maxValue, 1e-9 * c.maxValue);
}

INSTANTIATE_TEST_SUITE_P(Dsp, ParamInfoTable,
                         ::testing::Values(InfoCase { 0, 0, "Fs", "Sample Rate", 11025.0, 192000.0, 44100.0 },
                                           InfoCase { 1, 7, "Order", "Order", 1.0, 6.0, 2.0 },
                                           InfoCase { 2, 1, "Fc", "Cutoff Frequency", 10.0, 22040.0, 2000.0 }));

TEST(ParamInfo, LinearMappingIsProportional)
{
    const Dsp::ParamInfo info = LowPass6::getParamInfo(0);
    EXPECT_NEAR(info.toControlValue(44100.0), (44100.0 - 11025.0) / (192000.0 - 11025.0), 1e-15);
    // Halfway between the ends is 11025 + 0.5 × 180975 = 101512.5.
    EXPECT_NEAR(info.toNativeValue(0.5), 101512.5, 1e-9);
}

TEST(ParamInfo, IntegerMappingRoundsToWholeOrders)
{
    const Dsp::ParamInfo info = LowPass6::getParamInfo(1);
    EXPECT_DOUBLE_EQ(info.toControlValue(2.0), 0.2);
    // 1 + 5c rounded half up.
    EXPECT_EQ(info.toNativeValue(0.29), 2.0);
    EXPECT_EQ(info.toNativeValue(0.3), 3.0);
    EXPECT_EQ(info.toNativeValue(0.31), 3.0);
    EXPECT_EQ(info.toNativeValue(0.69), 4.0);
    EXPECT_EQ(info.toNativeValue(0.71), 5.0);
}

// Base-1.5 logarithm: the ratio between the ends splits evenly in control value, so the middle is
// the geometric mean.
TEST(ParamInfo, LogarithmicMappingIsGeometric)
{
    const Dsp::ParamInfo info = LowPass6::getParamInfo(2);
    const double geometricMean = std::sqrt(10.0 * 22040.0);
    EXPECT_NEAR(info.toNativeValue(0.5), geometricMean, 1e-9);
    EXPECT_NEAR(info.toControlValue(geometricMean), 0.5, 1e-12);
    // The expected control value for the 2000 default is log(200) / log(2204); the logarithm's
    // base cancels in the ratio.
    const double c = std::log(2000.0 / 10.0) / std::log(22040.0 / 10.0);
    EXPECT_NEAR(info.toControlValue(2000.0), c, 1e-12);
    for (double native : { 10.0, 440.0, 3900.0, 20000.0 })
        EXPECT_NEAR(info.toNativeValue(info.toControlValue(native)), native, 1e-9 * native);
}

TEST(ParamInfo, RefusesInvalidUse)
{
    const auto expectInvalidUse = [](auto&& makeInfo) {
        try
        {
            makeInfo();
            ADD_FAILURE() << "no exception";
        }
        catch (const std::logic_error& e)
        {
            EXPECT_STREQ(e.what(), "invalid usage of ParamInfo");
        }
    };
    expectInvalidUse([] { return Dsp::ParamInfo(); });
    SmoothedFilter filter(1024);
    // -1 and 3 lie just outside the three described parameters, one on each side, and 8 lies
    // further out.
    for (int index : { -1, 3, 8 })
        expectInvalidUse([&] { return filter.getParamInfo(index); });
}
} // namespace
