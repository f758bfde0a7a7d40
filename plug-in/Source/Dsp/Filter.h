#pragma once

#include "ParamInfo.h"
#include "Params.h"
#include "Types.h"

#include <vector>

namespace Dsp
{
// A multi-channel filter driven by a parameter set.
class Filter
{
public:
    virtual ~Filter();

    virtual int getKind() const = 0;
    virtual int getNumParams() const = 0;
    virtual ParamInfo getParamInfo(int index) const = 0;
    virtual std::vector<PoleZeroPair> getPoleZeros() const = 0;
    virtual complex_t response(double normalizedFrequency) const = 0;
    virtual int getNumChannels() const = 0;
    virtual void reset() = 0;
    // `channels` holds getNumChannels() arrays of at least numSamples samples, filtered in place.
    virtual void process(int numSamples, float* const* channels) = 0;
    virtual void process(int numSamples, double* const* channels) = 0;

    // The current set (all zero before the first setting).
    const Params& getParams() const { return params; }
    void setParams(const Params& parameters)
    {
        params = parameters;
        doSetParams(parameters);
    }

protected:
    Filter() = default;
    Filter(const Filter&) = default;
    Filter& operator=(const Filter&) = default;

    virtual void doSetParams(const Params& parameters) = 0;

private:
    Params params;
};
} // namespace Dsp
