#include "DspTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace DspTest;

namespace
{
struct OrderOneCase
{
    double cutoff;
    double f;
    double b0;
    double a1;
};

class OrderOneCoefficients : public ::testing::TestWithParam<OrderOneCase>
{
};

TEST_P(OrderOneCoefficients, MatchTheChipRateSettings)
{
    const OrderOneCase& c = GetParam();
    const LowPass6 design = designed(1, chipRate, c.cutoff);

    ASSERT_EQ(design.getNumStages(), 1);
    const Dsp::Biquad& s = design[0];
    EXPECT_NEAR(std::tan(Dsp::doublePi * c.cutoff / chipRate), c.f, 1e-6);
    EXPECT_NEAR(s.b0, c.b0, 1e-6);
    EXPECT_NEAR(s.a1, c.a1, 1e-6);
    EXPECT_DOUBLE_EQ(s.b1, s.b0);
    EXPECT_EQ(s.a0, 1.0);
    EXPECT_EQ(s.a2, 0.0);
    EXPECT_EQ(s.b2, 0.0);
    // One real pole at (1 - f) / (1 + f), its zero at Nyquist.
    const auto pz = design.getPoleZeros();
    ASSERT_EQ(pz.size(), 1u);
    EXPECT_TRUE(pz[0].isSinglePole());
    EXPECT_NEAR(pz[0].poles.first.real(), (1.0 - c.f) / (1.0 + c.f), 1e-6);
    EXPECT_EQ(pz[0].zeros.first, Dsp::complex_t(-1.0, 0.0));
}

INSTANTIATE_TEST_SUITE_P(Dsp, OrderOneCoefficients,
                         ::testing::Values(OrderOneCase { 3900.0, 0.234159, 0.189732, -0.620536 },
                                           OrderOneCase { 20000.0, 2.424267, 0.707967, 0.415933 }));

struct DesignCase
{
    int order;
    double sampleRate;
    double cutoff;
};

class ButterworthShape : public ::testing::TestWithParam<DesignCase>
{
};

// Independent of the pole construction: a prewarped bilinear Butterworth low-pass has
// |H|^2 = 1 / (1 + (tan(pi F) / tan(pi Fc))^(2n)).
TEST_P(ButterworthShape, MagnitudeFollowsTheButterworthCurve)
{
    const DesignCase& c = GetParam();
    const LowPass6 design = designed(c.order, c.sampleRate, c.cutoff);
    const double fc = c.cutoff / c.sampleRate;

    EXPECT_NEAR(std::abs(design.response(0.0)), 1.0, 1e-12);
    EXPECT_NEAR(std::abs(design.response(fc)), 1.0 / std::sqrt(2.0), 1e-9);
    for (double ratio : { 0.1, 0.5, 0.9, 1.3, 2.0 })
    {
        const double F = std::min(fc * ratio, 0.49);
        const double x = std::pow(std::tan(Dsp::doublePi * F) / std::tan(Dsp::doublePi * fc), 2.0 * c.order);
        EXPECT_NEAR(std::abs(design.response(F)), 1.0 / std::sqrt(1.0 + x), 1e-9) << "F = " << F;
    }
}

TEST_P(ButterworthShape, StagesRealiseStablePolesAndTheirPairs)
{
    const DesignCase& c = GetParam();
    const LowPass6 design = designed(c.order, c.sampleRate, c.cutoff);

    ASSERT_EQ(design.getNumStages(), (c.order + 1) / 2);
    const auto pz = design.getPoleZeros();
    ASSERT_EQ(static_cast<int>(pz.size()), design.getNumStages());

    int poles = 0;
    for (int i = 0; i < design.getNumStages(); ++i)
    {
        const Dsp::Biquad& s = design[i];
        const Dsp::complex_t p = pz[static_cast<size_t>(i)].poles.first;
        poles += pz[static_cast<size_t>(i)].isSinglePole() ? 1 : 2;
        EXPECT_LT(std::abs(p), 1.0);
        // The stage's denominator vanishes at its pole.
        const Dsp::complex_t zinv = 1.0 / p;
        EXPECT_LT(std::abs(s.a0 + s.a1 * zinv + s.a2 * zinv * zinv), 1e-9) << "stage " << i;
        // The gain is set on the first stage alone; the others keep their zeros' plain numerator.
        if (i > 0)
        {
            EXPECT_EQ(s.b0, 1.0) << "stage " << i;
        }
    }
    // All zeros of a low-pass sit at Nyquist.
    EXPECT_NEAR(std::abs(design.response(0.5)), 0.0, 1e-9);
    EXPECT_EQ(poles, c.order);
    // Only the odd order has a single-pole stage, and it comes last.
    EXPECT_EQ(pz.back().isSinglePole(), c.order % 2 == 1);
}

INSTANTIATE_TEST_SUITE_P(Dsp, ButterworthShape,
                         ::testing::Values(DesignCase { 1, chipRate, 3900.0 }, DesignCase { 2, chipRate, 20000.0 },
                                           DesignCase { 3, 44100.0, 1000.0 }, DesignCase { 4, chipRate, 3900.0 },
                                           DesignCase { 5, 96000.0, 12000.0 }, DesignCase { 6, chipRate, 20000.0 },
                                           DesignCase { 6, 44100.0, 50.0 }));

// The analog prototype is cached per order; coming back to an order must not reuse the poles of
// another one.
TEST(ButterworthDesign, OrderChangesRebuildThePrototype)
{
    LowPass6 design;
    for (int order : { 3, 2, 5, 3, 6, 1 })
    {
        design.setup(order, chipRate, 3900.0);
        EXPECT_EQ(design.getAnalogPrototype().getBuiltOrder(), order);
        EXPECT_TRUE(sameCoefficients(design, designed(order, chipRate, 3900.0))) << "order " << order;
    }
}

TEST(ButterworthDesign, SameArgumentsAreRecognisedBitForBit)
{
    LowPass6 design;
    EXPECT_FALSE(design.isSetUpWith(1, chipRate, 3900.0));
    design.setup(1, chipRate, 3900.0);
    EXPECT_TRUE(design.isSetUpWith(1, chipRate, 3900.0));
    EXPECT_FALSE(design.isSetUpWith(2, chipRate, 3900.0));
    EXPECT_FALSE(design.isSetUpWith(1, chipRate, std::nextafter(3900.0, 4000.0)));
    EXPECT_FALSE(design.isSetUpWith(1, std::nextafter(chipRate, 0.0), 3900.0));
    // Order slots that truncate to the same order describe the same design.
    EXPECT_TRUE(design.isSetUpFor(lowPassParams(chipRate, 1.9, 3900.0)));
}

// Orders beyond the fixed stage storage are held to the maximum; none, negative or NaN give an
// empty cascade that passes samples through.
TEST(ButterworthDesign, OrdersOutsideTheStorageAreHeldToIt)
{
    LowPass6 high;
    high.setParams(lowPassParams(chipRate, 9.0, 3900.0));
    EXPECT_TRUE(sameCoefficients(high, designed(6, chipRate, 3900.0)));

    for (double order : { 0.0, 0.7, -3.0, std::numeric_limits<double>::quiet_NaN() })
    {
        LowPass6 none;
        none.setParams(lowPassParams(chipRate, order, 3900.0));
        EXPECT_EQ(none.getNumStages(), 0) << order;
        EXPECT_EQ(none.response(0.25), Dsp::complex_t(1.0, 0.0));

        State6 state;
        EXPECT_EQ(state.process(0.375, none), 0.375);
    }
}

TEST(ButterworthDesign, FilterReportsItsTargetDesign)
{
    PlainFilter filter;
    filter.setParams(lowPassParams(chipRate, 4.0, 3900.0));
    EXPECT_EQ(filter.getKind(), 0);
    EXPECT_EQ(filter.getNumParams(), 3);
    EXPECT_EQ(filter.getNumChannels(), 2);
    EXPECT_EQ(filter.getPoleZeros().size(), 2u);
    const LowPass6 reference = designed(4, chipRate, 3900.0);
    EXPECT_EQ(filter.response(0.1), reference.response(0.1));
}
} // namespace
