/*
 * Tests the converter's two stages on their own. The first turns a held sample into an 8-bit code,
 * with wrapping, saturation and NaN. The second maps each code to an output level on a grid of
 * 1/2250.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "DacConverter.h"

namespace
{
struct CodeCase
{
    float held;
    int code;
};

TEST(DacConverter, CodesWrapModulo256WithinTheIntegerRange)
{
    const float inf = std::numeric_limits<float>::infinity();
    // For example, 3.0 gives 3 * 127 + 128 = 509, whose low byte is 253; -1.1 gives about -11.7,
    // which truncates to -11, whose low byte is 245.
    const CodeCase cases[] = {
        { 0.0f, 128 },   { 1.0f, 255 },     { -1.0f, 1 },      { -0.5f, 64 },
        { 128.0f / 127.0f, 0 },             { 1.01f, 0 },      { -1.1f, 245 },
        { 3.0f, 253 },   // 509 wraps to 253
        { -3.0f, 3 },    // -253 & 0xff
        // Beyond the 32-bit range the integer saturates; NaN counts as silence.
        { 1.0e20f, 0xff }, { -1.0e20f, 0x00 }, { inf, 0xff }, { -inf, 0x00 },
        { std::numeric_limits<float>::quiet_NaN(), 128 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DacConverter::code(c.held), c.code) << "held " << c.held;
}

TEST(DacConverter, LevelsComeInStepsOf1Over2250)
{
    const DacConverter dac;
    EXPECT_EQ(dac.level(0), -1.0f);
    EXPECT_EQ(dac.level(128), 0.0f);
    EXPECT_EQ(dac.level(129), (float) (17.0 / 2250.0));
    EXPECT_EQ(dac.level(255), (float) (2232.0 / 2250.0));
    EXPECT_EQ(dac.level(1), (float) (-2232.0 / 2250.0));
    EXPECT_EQ(dac.level(64), -0.5f);
    EXPECT_EQ(dac.level(245), (float) (2056.0 / 2250.0));

    // Every code from 1 upward must lie on the 1/2250 grid and must not fall below the level of
    // the code before it; code 0 is the separate -1.
    for (int c = 1; c < 256; ++c)
    {
        const double steps = (double) dac.level((std::uint8_t) c) * 2250.0;
        EXPECT_NEAR(steps, std::round(steps), 1e-3) << "code " << c;
        EXPECT_GE(dac.level((std::uint8_t) c), dac.level((std::uint8_t) (c - 1))) << "levels rise with the code";
    }
}
} // namespace
