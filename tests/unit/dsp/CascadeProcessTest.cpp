/*
 * Checks how the two-channel low-pass cascade runs over sample buffers. The output must match a
 * Direct Form II recurrence written out here, bit for bit. Float input must behave like double
 * input. A constant input must settle to itself. The ±1e-8 guard must alternate per channel and
 * carry across calls. Chunked processing must equal one call, and reset must clear the stage
 * memory. Filters come from makePlain at chipRate, and the noise comes from a seeded mt19937, so
 * each run sees the same samples.
 */
#include "DspTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace DspTest;

namespace
{
// The order is passed as a double because it travels in a Params slot next to the rate and cutoff.
PlainFilter makePlain(double order, double cutoff)
{
    PlainFilter filter;
    filter.setParams(lowPassParams(chipRate, order, cutoff));
    return filter;
}

// Direct Form II written out for a two-stage cascade, the guard alternating on the first stage.
TEST(CascadeProcess, FollowsTheDirectFormIIRecurrence)
{
    PlainFilter filter = makePlain(3.0, 3900.0);
    const LowPass6& d = filter.getDesign();
    ASSERT_EQ(d.getNumStages(), 2);

    std::mt19937 rng(7);
    StereoBuffer<double> buffer(500);
    buffer.fillNoise(rng);
    // The input is copied before processing because process overwrites the buffer in place.
    const std::vector<double> input = buffer.left;
    filter.process(500, buffer.channels());

    // s[i][0] and s[i][1] are stage i's two delayed w values. The guard starts at +1e-8 and is
    // applied only to stage 0.
    double s[2][2] = {};
    double guard = 1e-8;
    for (size_t k = 0; k < input.size(); ++k)
    {
        double x = input[k];
        for (int i = 0; i < 2; ++i)
        {
            const Dsp::Biquad& c = d[i];
            const double m = i == 0 ? guard : 0.0;
            // The guard is subtracted at the feedback node w, not from the output.
            const double w = x - c.a1 * s[i][0] - c.a2 * s[i][1] - m;
            // The sums are kept in this exact order because ASSERT_EQ compares exact values, and a
            // different order could round differently.
            x = (c.b1 * s[i][0] + c.b0 * w) + c.b2 * s[i][1];
            s[i][1] = s[i][0];
            s[i][0] = w;
        }
        // The sign flips after every sample, as the filter's own guard is expected to.
        guard = -guard;
        ASSERT_EQ(buffer.left[k], x) << "sample " << k;
    }
}

// Floats are widened on the way in and narrowed on the way out; nothing in between is single.
TEST(CascadeProcess, FloatSamplesRunInDoublePrecision)
{
    PlainFilter floats = makePlain(4.0, 20000.0);
    PlainFilter doubles = makePlain(4.0, 20000.0);

    std::mt19937 rng(3);
    StereoBuffer<float> f(2000);
    f.fillNoise(rng);
    StereoBuffer<double> d(2000);
    // Both filters get the same float values, the doubles widened from them, so any difference
    // comes from processing alone.
    std::copy(f.left.begin(), f.left.end(), d.left.begin());
    std::copy(f.right.begin(), f.right.end(), d.right.begin());

    floats.process(2000, f.channels());
    doubles.process(2000, d.channels());
    for (size_t k = 0; k < 2000; ++k)
    {
        // After narrowing, the double results must equal the float ones exactly, which holds only
        // if the float path computes in double throughout.
        ASSERT_EQ(f.left[k], static_cast<float>(d.left[k])) << k;
        ASSERT_EQ(f.right[k], static_cast<float>(d.right[k])) << k;
    }
}

TEST(CascadeProcess, ConstantInputSettlesToItself)
{
    for (double order : { 1.0, 2.0, 5.0 })
        for (double cutoff : { 3900.0, 20000.0 })
        {
            PlainFilter filter = makePlain(order, cutoff);
            StereoBuffer<float> buffer(8000);
            std::fill(buffer.left.begin(), buffer.left.end(), 0.5f);
            std::fill(buffer.right.begin(), buffer.right.end(), -0.25f);
            filter.process(8000, buffer.channels());
            // Only the 1e-8 guard stands between the output and the input.
            EXPECT_NEAR(buffer.left.back(), 0.5f, 1e-7) << order << " " << cutoff;
            EXPECT_NEAR(buffer.right.back(), -0.25f, 1e-7) << order << " " << cutoff;
        }
}

// Silence in gives the guard's trace out: never exactly zero, the first stage's feedback value
// alternating in sign from sample to sample, each channel with its own guard, carried across calls.
TEST(CascadeProcess, GuardAlternatesPerChannelAcrossCalls)
{
    PlainFilter filter = makePlain(1.0, 3900.0);
    const double b0 = filter.getDesign()[0].b0;

    double left = 0.0, right = 0.0;
    double* channels[2] = { &left, &right };
    for (int k = 0; k < 64; ++k)
    {
        // The inputs are zeroed before every call because process writes its output into them.
        left = right = 0.0;
        filter.process(1, channels);
        if (k == 0)
        {
            // On the first sample the states are zero and the guard is +1e-8, so w = -1e-8 and the
            // output is b0 × w.
            EXPECT_DOUBLE_EQ(left, -b0 * 1e-8);
        }
        EXPECT_NE(left, 0.0) << k;
        EXPECT_EQ(left, right) << k;
        for (int c = 0; c < 2; ++c)
        {
            const double w = filter.getState(c).getStage(0).getV1();
            EXPECT_LT(std::abs(w), 1e-7);
            // w is negative on even samples, when the guard subtracted is +1e-8.
            EXPECT_EQ(w < 0.0, k % 2 == 0) << "channel " << c << " sample " << k;
            // After sample k the guard has already flipped, so it reads -1e-8 after even samples.
            EXPECT_EQ(filter.getState(c).getGuard(), k % 2 == 0 ? -1e-8 : 1e-8);
        }
    }
}

TEST(CascadeProcess, ChunkedCallsMatchOneCall)
{
    PlainFilter whole = makePlain(3.0, 3900.0);
    PlainFilter pieces = makePlain(3.0, 3900.0);
    std::mt19937 rng(11);
    StereoBuffer<double> a(999);
    a.fillNoise(rng);
    StereoBuffer<double> b = a;

    whole.process(999, a.channels());
    double* ch[2] = { b.left.data(), b.right.data() };
    // Chunk sizes cycle 1, 2, …, 7, 1, 2, …, so the chunk boundaries fall at varied points.
    for (int start = 0, size = 1; start < 999; start += size, size = size % 7 + 1)
    {
        // Shortens the last chunk so it ends at sample 999.
        const int n = std::min(size, 999 - start);
        double* at[2] = { ch[0] + start, ch[1] + start };
        pieces.process(n, at);
    }
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.right, b.right);
}

TEST(CascadeProcess, ResetClearsStatesButKeepsTheGuardPhase)
{
    PlainFilter filter = makePlain(4.0, 3900.0);
    StereoBuffer<double> buffer(101);
    // Only the left channel gets ones, which is enough to make stage 1's state non-zero.
    std::fill(buffer.left.begin(), buffer.left.end(), 1.0);
    filter.process(101, buffer.channels());
    ASSERT_NE(filter.getState(0).getStage(1).getV1(), 0.0);

    filter.reset();
    for (int c = 0; c < 2; ++c)
    {
        // The guard starts at +1e-8 and flips 101 times, an odd count, so -1e-8 shows that reset
        // kept the phase rather than restoring the start.
        EXPECT_EQ(filter.getState(c).getGuard(), -1e-8);
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_EQ(filter.getState(c).getStage(i).getV1(), 0.0);
            EXPECT_EQ(filter.getState(c).getStage(i).getV2(), 0.0);
        }
    }
}
} // namespace
