#include "NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Text that JUCE's parser reads without overflowing is returned as it is; only an exponent with
// ten or more significant digits changes, to nine nines, keeping its sign and what came before.
TEST(NumberText, OnlyExponentsPastNineSignificantDigitsAreCut)
{
    struct Case
    {
        const char* text;
        const char* bounded;
    };
    const Case cases[] = {
        { "", "" },
        { "abc", "abc" },
        { "1e5", "1e5" },
        { "2.5E-3", "2.5E-3" },
        { "1e400", "1e400" },
        { "1e999999999", "1e999999999" },
        { "1e0000000000005", "1e0000000000005" }, // leading zeros count for nothing
        { "e12345678901", "e12345678901" },       // no number before it
        { "x e12345678901", "x e12345678901" },
        { "1e1234567890", "1e999999999" },
        { "1e4002147483647", "1e999999999" },
        { "-1e+12345678901", "-1e+999999999" },
        { "5.e-0012345678901", "5.e-999999999" },
        { "M 3E99999999999 4e1 L1e-22222222222,2", "M 3E999999999 4e1 L1e-999999999,2" },
        { "\xc3\xa9 1e12345678901 \xc3\xa9", "\xc3\xa9 1e999999999 \xc3\xa9" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberText::withBoundedExponents(juce::String::fromUTF8(c.text)), juce::String::fromUTF8(c.bounded))
            << c.text;
}

TEST(NumberText, AnExponentOfAnyLengthReadsAsInfinityOrZero)
{
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* text;
        double value;
    };
    const Case cases[] = {
        { "1e4002147483647", infinity },  { "-2E+99999999999999", -infinity }, { "3e-40021474836470", 0.0 },
        { "0.25", 0.25 },                 { "1e-3", 0.001 },                    { "1e0000000000002", 100.0 },
        { "abc", 0.0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberText::toDouble(c.text), c.value) << c.text;
    EXPECT_TRUE(std::signbit(NumberText::toDouble("-3e-40021474836470")));
}
