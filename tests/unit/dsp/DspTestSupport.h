/*
 * Shared helpers for the dsp tests: aliases for the order-six Butterworth low-pass design, its
 * per-channel state, and the plain and smoothed two-channel filters. Also builders for Params and
 * designs, a bit-exact coefficient comparison, and a stereo sample buffer.
 * ReferenceSmoothedLowPass rebuilds the glide design for every gliding sample, so a smoothed
 * filter's output can be compared against it exactly.
 */
#pragma once

#include "Dsp/Dsp.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace DspTest
{
using LowPass6 = Dsp::Butterworth::Design::LowPass<6>;
using State6 = LowPass6::State<Dsp::DirectFormII>;
using PlainFilter = Dsp::FilterDesign<LowPass6, 2, Dsp::DirectFormII>;
using SmoothedFilter = Dsp::SmoothedFilterDesign<LowPass6, 2, Dsp::DirectFormII>;

constexpr double chipRate = 53267.0;

inline Dsp::Params lowPassParams(double sampleRate, double order, double cutoff)
{
    Dsp::Params p;
    // Slot 0 is the sample rate, 1 the order and 2 the cutoff, the layout setParams reads.
    p[0] = sampleRate;
    p[1] = order;
    p[2] = cutoff;
    return p;
}

inline LowPass6 designed(int order, double sampleRate, double cutoff)
{
    LowPass6 design;
    design.setup(order, sampleRate, cutoff);
    return design;
}

// Compares the stored bits rather than using ==, so +0.0 and -0.0 differ and identical NaNs match.
inline bool sameBits(double a, double b)
{
    std::uint64_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

// Same stage count and every coefficient of every stage in use identical, bit for bit.
inline bool sameCoefficients(const Dsp::Cascade& a, const Dsp::Cascade& b)
{
    if (a.getNumStages() != b.getNumStages())
        return false;
    for (int i = 0; i < a.getNumStages(); ++i)
    {
        const Dsp::Biquad& x = a[i];
        const Dsp::Biquad& y = b[i];
        if (!(sameBits(x.a0, y.a0) && sameBits(x.a1, y.a1) && sameBits(x.a2, y.a2) && sameBits(x.b0, y.b0)
              && sameBits(x.b1, y.b1) && sameBits(x.b2, y.b2)))
            return false;
    }
    return true;
}

template <typename Sample>
struct StereoBuffer
{
    // `right` can be sized from `left` because `left` is declared first and so is constructed
    // first.
    explicit StereoBuffer(int numSamples) : left(static_cast<size_t>(numSamples)), right(left.size()) {}

    // The pointers are refreshed on each call because a copied buffer would otherwise keep
    // pointers into the original's vectors.
    Sample* const* channels()
    {
        pointers[0] = left.data();
        pointers[1] = right.data();
        return pointers;
    }

    // The left channel is filled fully before the right, so a given seed always yields the same
    // pair.
    void fillNoise(std::mt19937& rng)
    {
        std::uniform_real_distribution<double> dist(-1.0, 1.0);
        for (auto& s : left)
            s = static_cast<Sample>(dist(rng));
        for (auto& s : right)
            s = static_cast<Sample>(dist(rng));
    }

    std::vector<Sample> left;
    std::vector<Sample> right;
    Sample* pointers[2] = {};
};

// The glide exactly as designed: the glide design rebuilt from scratch for every gliding sample,
// one sample at a time, channels from the last to the first. The filter under test must match it
// bit for bit.
class ReferenceSmoothedLowPass
{
public:
    explicit ReferenceSmoothedLowPass(int glideLengthInSamples) : glideLength(glideLengthInSamples) {}

    // The first call, with countdown at -1, jumps the glide straight to p; each later call
    // restarts a glide of glideLength samples from wherever the glide now stands.
    void setParams(const Dsp::Params& p)
    {
        current = p;
        if (countdown < 0)
        {
            countdown = 0;
            glide = p;
        }
        else
        {
            countdown = glideLength;
        }
        target.setParams(p);
    }

    template <typename Sample>
    void process(int numSamples, Sample* const* channels)
    {
        // The remaining count is taken before it is reduced, so the step below divides the
        // distance left by the samples left.
        const int remaining = countdown;
        const int gliding = std::min(remaining, numSamples);
        if (gliding > 0)
        {
            // With 4 samples left and the cutoff gliding from 1000 to 2000, each sample adds 250.
            const double t = 1.0 / remaining;
            double d[3];
            for (int i = 0; i < 3; ++i)
                d[i] = (current[i] - glide[i]) * t;
            for (int k = 0; k < gliding; ++k)
            {
                for (int i = 0; i < 3; ++i)
                    glide[i] += d[i];
                glideDesign.setParams(glide);
                // Channels are processed from last to first, the order the filter under test must
                // also use.
                for (int c = 1; c >= 0; --c)
                    channels[c][k] = static_cast<Sample>(states[c].process(static_cast<double>(channels[c][k]), glideDesign));
            }
            countdown -= gliding;
            if (countdown == 0)
                glide = current;
        }
        if (remaining < numSamples)
        {
            // gliding is -1 when setParams was never called, so the start is held at 0.
            const int start = std::max(gliding, 0);
            for (int c = 0; c < 2; ++c)
                target.process(numSamples - start, channels[c] + start, states[c]);
        }
    }

    const Dsp::Params& getGlideParams() const { return glide; }
    const LowPass6& getGlideDesign() const { return glideDesign; }

private:
    Dsp::Params current;
    Dsp::Params glide;
    LowPass6 target;
    LowPass6 glideDesign;
    State6 states[2];
    int glideLength;
    // -1 means setParams has not been called yet; 0 means no glide is running.
    int countdown = -1;
};
} // namespace DspTest
