#pragma once

#include "FilterDesign.h"

#include <algorithm>

namespace Dsp
{
// A filter design whose sample rate, order and cutoff glide from their previous setting to a new
// one over a fixed number of samples. Each later setting restarts the glide from wherever it is.
template <class DesignClass, int Channels, class StateType>
class SmoothedFilterDesign : public FilterDesign<DesignClass, Channels, StateType>
{
public:
    explicit SmoothedFilterDesign(int glideLengthInSamples) : glideLength(std::max(glideLengthInSamples, 0)) {}

    void process(int numSamples, float* const* channels) override { processGliding(numSamples, channels); }
    void process(int numSamples, double* const* channels) override { processGliding(numSamples, channels); }

    // The parameters in effect at the current point of the glide.
    const Params& getGlideParams() const { return glideParams; }
    const DesignClass& getGlideDesign() const { return glideDesign; }
    int getGlideLength() const { return glideLength; }
    // Samples left to glide; -1 until the first setting.
    int getGlideCountdown() const { return countdown; }

protected:
    // The first setting takes effect at once; every later one restarts the glide, whatever it holds.
    void doSetParams(const Params& parameters) override
    {
        if (countdown < 0)
        {
            countdown = 0;
            glideParams = parameters;
        }
        else
        {
            countdown = glideLength;
        }
        FilterDesign<DesignClass, Channels, StateType>::doSetParams(parameters);
    }

private:
    static constexpr int numGlidingParams = 3;

    template <typename Sample>
    void processGliding(int numSamples, Sample* const* channels)
    {
        const int remaining = countdown;
        const int gliding = std::min(remaining, numSamples);

        if (gliding > 0)
        {
            const Params& current = this->getParams();
            const double t = 1.0 / remaining;
            double delta[numGlidingParams];
            for (int i = 0; i < numGlidingParams; ++i)
                delta[i] = (current[i] - glideParams[i]) * t;

            // The glide design is a pure function of the gliding values, so it is redesigned only
            // when a step actually changed them; runs of samples between changes go through in one
            // pass per channel.
            int runStart = 0;
            for (int k = 0; k < gliding; ++k)
            {
                for (int i = 0; i < numGlidingParams; ++i)
                    glideParams[i] += delta[i];
                if (!glideDesign.isSetUpFor(glideParams))
                {
                    this->processWith(glideDesign, runStart, k, channels);
                    glideDesign.setParams(glideParams);
                    runStart = k;
                }
            }
            this->processWith(glideDesign, runStart, gliding, channels);

            countdown -= gliding;
            if (countdown == 0)
                glideParams = current;
        }

        if (remaining < numSamples)
            this->processWith(this->design, std::max(gliding, 0), numSamples, channels);
    }

    Params glideParams;
    DesignClass glideDesign;
    int glideLength;
    int countdown = -1;
};
} // namespace Dsp
