#include "DspTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace DspTest;

namespace
{
constexpr int glideLength = 1024;
constexpr int blockSize = 619;

// What the signal path does: build, set once, then re-set at the start of every block.
TEST(SmoothedFilter, ServesTheSignalPathThroughTheFilterInterface)
{
    std::unique_ptr<Dsp::Filter> filter = std::make_unique<SmoothedFilter>(glideLength);
    Dsp::Params p = filter->getParams();
    p[0] = chipRate;
    p[1] = 1.0;
    p[2] = 3900.0;
    filter->setParams(p);
    EXPECT_EQ(filter->getParams()[2], 3900.0);

    StereoBuffer<float> buffer(blockSize);
    for (int block = 0; block < 40; ++block)
    {
        std::fill(buffer.left.begin(), buffer.left.end(), 0.5f);
        std::fill(buffer.right.begin(), buffer.right.end(), 0.0f);
        Dsp::Params q = filter->getParams();
        q[2] = 20000.0;
        filter->setParams(q);
        filter->process(blockSize, buffer.channels());
    }
    EXPECT_NEAR(buffer.left.back(), 0.5f, 1e-6);
    EXPECT_NEAR(std::abs(buffer.right.back()), 0.0f, 1e-6);
}

TEST(SmoothedFilter, FirstSettingTakesEffectAtOnce)
{
    SmoothedFilter smoothed(glideLength);
    EXPECT_EQ(smoothed.getGlideCountdown(), -1);
    PlainFilter plain;
    const Dsp::Params p = lowPassParams(chipRate, 1.0, 20000.0);
    smoothed.setParams(p);
    plain.setParams(p);
    EXPECT_EQ(smoothed.getGlideCountdown(), 0);
    EXPECT_EQ(smoothed.getGlideParams()[2], 20000.0);

    std::mt19937 rng(5);
    StereoBuffer<float> a(blockSize);
    a.fillNoise(rng);
    StereoBuffer<float> b = a;
    smoothed.process(blockSize, a.channels());
    plain.process(blockSize, b.channels());
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.right, b.right);
}

// Each block of 619 samples closes 619/1024 of the remaining distance: the cutoff approaches its
// new value geometrically.
TEST(SmoothedFilter, CutoffGlidesGeometricallyAcrossBlocks)
{
    SmoothedFilter filter(glideLength);
    filter.setParams(lowPassParams(chipRate, 1.0, 3900.0));
    StereoBuffer<float> buffer(blockSize);

    const double expected[] = { 13632.0, 17482.0, 19004.0 };
    const double keep = 1.0 - double(blockSize) / glideLength;
    for (int block = 1; block <= 12; ++block)
    {
        filter.setParams(lowPassParams(chipRate, 1.0, 20000.0));
        filter.process(blockSize, buffer.channels());
        const double cutoff = filter.getGlideParams()[2];
        if (block <= 3)
        {
            EXPECT_NEAR(cutoff, expected[block - 1], 1.0) << "block " << block;
        }
        EXPECT_NEAR(20000.0 - cutoff, 16100.0 * std::pow(keep, block), 1e-6) << "block " << block;
        EXPECT_EQ(filter.getGlideCountdown(), glideLength - blockSize);
        // The glide design stands where the glide set does.
        EXPECT_TRUE(sameCoefficients(filter.getGlideDesign(), designed(1, chipRate, cutoff)));
        EXPECT_TRUE(sameCoefficients(filter.getDesign(), designed(1, chipRate, 20000.0)));
    }
}

// Longer than the countdown: the first R samples glide, the rest use the target design, and the
// glide then rests on the whole current set.
TEST(SmoothedFilter, BlockLongerThanTheCountdownFinishesOnTheTarget)
{
    constexpr int shortGlide = 100;
    SmoothedFilter filter(shortGlide);
    ReferenceSmoothedLowPass reference(shortGlide);
    const Dsp::Params start = lowPassParams(chipRate, 1.0, 3900.0);
    Dsp::Params target = lowPassParams(chipRate, 1.0, 20000.0);
    target[5] = 42.0;
    filter.setParams(start);
    reference.setParams(start);
    filter.setParams(target);
    reference.setParams(target);

    std::mt19937 rng(9);
    StereoBuffer<float> a(250);
    a.fillNoise(rng);
    StereoBuffer<float> b = a;
    filter.process(250, a.channels());
    reference.process(250, b.channels());

    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.right, b.right);
    EXPECT_EQ(filter.getGlideCountdown(), 0);
    for (int i = 0; i < Dsp::Params::maxParameters; ++i)
        EXPECT_EQ(filter.getGlideParams()[i], target[i]) << i;

    // Past the glide, samples go through the target design alone.
    PlainFilter plain;
    plain.setParams(target);
    EXPECT_TRUE(sameCoefficients(filter.getDesign(), plain.getDesign()));
}

TEST(SmoothedFilter, ReSettingTheSameValuesChangesNoCoefficient)
{
    SmoothedFilter smoothed(glideLength);
    PlainFilter plain;
    const Dsp::Params p = lowPassParams(chipRate, 1.0, 3900.0);
    smoothed.setParams(p);
    plain.setParams(p);

    std::mt19937 rng(2);
    for (int block = 0; block < 5; ++block)
    {
        smoothed.setParams(p);
        EXPECT_EQ(smoothed.getGlideCountdown(), glideLength);
        StereoBuffer<float> a(blockSize);
        a.fillNoise(rng);
        StereoBuffer<float> b = a;
        smoothed.process(blockSize, a.channels());
        plain.process(blockSize, b.channels());
        EXPECT_EQ(a.left, b.left) << "block " << block;
        EXPECT_EQ(a.right, b.right) << "block " << block;
        EXPECT_TRUE(sameCoefficients(smoothed.getGlideDesign(), plain.getDesign()));
        EXPECT_TRUE(sameCoefficients(smoothed.getDesign(), plain.getDesign()));
    }
}

// Skipping redesigns that would reproduce the same coefficients must not change a single output
// sample. The reference rebuilds the glide design for every gliding sample.
template <typename Sample>
void expectSameAsPerSampleRedesign(unsigned seed)
{
    SmoothedFilter filter(2 * 512);
    ReferenceSmoothedLowPass reference(2 * 512);
    std::mt19937 rng(seed);

    Dsp::Params p = lowPassParams(chipRate, 1.0, 3900.0);
    filter.setParams(p);
    reference.setParams(p);

    for (int block = 0; block < 400; ++block)
    {
        if (block % 23 == 5)
            p[2] = p[2] == 3900.0 ? 20000.0 : 3900.0;
        if (block == 150)
            p[1] = 3.0;
        if (block == 190)
            p[1] = 2.0;
        if (block == 260)
            p[0] = 48000.0;
        if (block == 300)
            p[0] = chipRate;
        filter.setParams(p);
        reference.setParams(p);

        // Mostly the decimator's 618/619, now and then a block that outlasts the glide.
        const int n = block % 37 == 36 ? 1500 : 618 + block % 2;
        StereoBuffer<Sample> a(n);
        a.fillNoise(rng);
        StereoBuffer<Sample> b = a;
        // Some blocks arrive in two calls, so a call can start mid-glide.
        const int first = block % 5 == 2 ? 200 : n;
        filter.process(first, a.channels());
        reference.process(first, b.channels());
        Sample* restA[2] = { a.left.data() + first, a.right.data() + first };
        Sample* restB[2] = { b.left.data() + first, b.right.data() + first };
        filter.process(n - first, restA);
        reference.process(n - first, restB);

        ASSERT_EQ(a.left, b.left) << "block " << block;
        ASSERT_EQ(a.right, b.right) << "block " << block;
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(sameBits(filter.getGlideParams()[i], reference.getGlideParams()[i])) << "block " << block;
    }
    EXPECT_TRUE(sameCoefficients(filter.getGlideDesign(), reference.getGlideDesign()));
}

TEST(SmoothedFilter, SkippedRedesignsChangeNoSampleOfFloats)
{
    expectSameAsPerSampleRedesign<float>(17);
}

TEST(SmoothedFilter, SkippedRedesignsChangeNoSampleOfDoubles)
{
    expectSameAsPerSampleRedesign<double>(19);
}

// Outside the signal path's use: with no setting yet, the empty design passes samples through.
TEST(SmoothedFilter, ProcessBeforeAnySettingPassesThrough)
{
    SmoothedFilter filter(glideLength);
    StereoBuffer<float> buffer(16);
    std::mt19937 rng(1);
    buffer.fillNoise(rng);
    const StereoBuffer<float> before = buffer;
    filter.process(16, buffer.channels());
    EXPECT_EQ(buffer.left, before.left);
    EXPECT_EQ(buffer.right, before.right);
    EXPECT_EQ(filter.getGlideCountdown(), -1);
}

// A glide of no samples (a negative length counts as none): every setting applies at once.
TEST(SmoothedFilter, NoGlideLengthAppliesEverySettingAtOnce)
{
    for (int length : { 0, -5 })
    {
        SmoothedFilter smoothed(length);
        PlainFilter plain;
        EXPECT_EQ(smoothed.getGlideLength(), 0);
        std::mt19937 rng(4);
        for (double cutoff : { 3900.0, 20000.0, 3900.0 })
        {
            const Dsp::Params p = lowPassParams(chipRate, 1.0, cutoff);
            smoothed.setParams(p);
            plain.setParams(p);
            StereoBuffer<float> a(blockSize);
            a.fillNoise(rng);
            StereoBuffer<float> b = a;
            smoothed.process(blockSize, a.channels());
            plain.process(blockSize, b.channels());
            EXPECT_EQ(a.left, b.left) << length << " " << cutoff;
            EXPECT_EQ(a.right, b.right) << length << " " << cutoff;
        }
    }
}
} // namespace
