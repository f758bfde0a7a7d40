/*
 * Converts parameter values between native units and a 0..1 control value through member-function
 * pointers chosen per parameter. Reals map linearly, integers linearly with rounding on the way
 * back, and log parameters through base-1.5 logarithms.
 */
#include "ParamInfo.h"

#include <cmath>
#include <stdexcept>

namespace Dsp
{
namespace
{
// The base cancels in the ratio of differences, so any base gives the same control value;
// Log_toNativeValue undoes it with pow(1.5, ...).
const double logBase = std::log(1.5);

double logOf(double x)
{
    return std::log(x) / logBase;
}
} // namespace

// Default construction exists only to fail, so a design's switch can return ParamInfo() for an
// unknown index.
ParamInfo::ParamInfo()
{
    throw std::logic_error("invalid usage of ParamInfo");
}

ParamInfo::ParamInfo(int id_, const char* label_, const char* name_, double minValue_, double maxValue_,
                     double defaultValue_, Mapping toControl_, Mapping toNative_)
    : id(id_), label(label_), name(name_), minValue(minValue_), maxValue(maxValue_),
      defaultValue(defaultValue_), toControl(toControl_), toNative(toNative_)
{
}

double ParamInfo::Real_toControlValue(double nativeValue) const
{
    return (nativeValue - minValue) / (maxValue - minValue);
}

double ParamInfo::Real_toNativeValue(double controlValue) const
{
    return (maxValue - minValue) * controlValue + minValue;
}

double ParamInfo::Int_toControlValue(double nativeValue) const
{
    return (nativeValue - minValue) / (maxValue - minValue);
}

double ParamInfo::Int_toNativeValue(double controlValue) const
{
    // Adding 0.5 and then flooring rounds to the nearest integer: on 1..6, control 0.5 gives 3.5,
    // which becomes 4.
    return std::floor((maxValue - minValue) * controlValue + minValue + 0.5);
}

double ParamInfo::Log_toControlValue(double nativeValue) const
{
    // On 10..22040, control 0.5 maps back to the geometric mean, about 469 Hz.
    const double low = logOf(minValue);
    return (logOf(nativeValue) - low) / (logOf(maxValue) - low);
}

double ParamInfo::Log_toNativeValue(double controlValue) const
{
    const double low = logOf(minValue);
    return std::pow(1.5, (logOf(maxValue) - low) * controlValue + low);
}
} // namespace Dsp
