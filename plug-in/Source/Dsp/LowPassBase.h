#pragma once

#include "AnalogLowPass.h"
#include "Cascade.h"
#include "ParamInfo.h"

#include <vector>

namespace Dsp::Butterworth
{
// Butterworth low-pass design: analog prototype, bilinear transform, cascade of stages.
class LowPassBase : public Cascade
{
public:
    // Orders outside 0..maximum order are held to that range (order 0 passes samples through).
    void setup(int order, double sampleRate, double cutoffFrequency);

    // True when the last setup had exactly these arguments, bit for bit: a redesign from them
    // would reproduce every coefficient.
    bool isSetUpWith(int order, double sampleRate, double cutoffFrequency) const;

    // The digital pole/zero pairs, one per stage in use.
    std::vector<PoleZeroPair> getPoleZeros() const;

    const AnalogLowPass& getAnalogPrototype() const { return analogProto; }
    const Layout& getDigitalPrototype() const { return digitalProto; }
    int getMaxOrder() const { return maxOrder; }

    // Sample rate, order and cutoff, as the parameter set carries them in slots 0, 1 and 2.
    static ParamInfo describeParam(int index, int maxOrder);

protected:
    explicit LowPassBase(int maxOrderOfDesign);

private:
    int maxOrder;
    AnalogLowPass analogProto;
    Layout digitalProto;

    bool isSetUp = false;
    int setupOrder = 0;
    double setupSampleRate = 0.0;
    double setupCutoff = 0.0;
};
} // namespace Dsp::Butterworth
