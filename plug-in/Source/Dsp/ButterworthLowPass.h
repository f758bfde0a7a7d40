#pragma once

#include "CascadeStages.h"
#include "LowPassBase.h"
#include "Params.h"

namespace Dsp::Butterworth::Design
{
// Butterworth low-pass of order up to MaxOrder, set from a parameter set: slot 0 sample rate (Hz),
// slot 1 order, slot 2 cutoff (Hz); the other slots are not read.
template <int MaxOrder>
class LowPass : public LowPassBase
{
public:
    static_assert(MaxOrder >= 1 && MaxOrder <= Layout::maxPoles, "unsupported order");
    static constexpr int maxStages = (MaxOrder + 1) / 2;

    template <class StateType>
    using State = typename CascadeStages<maxStages>::template State<StateType>;

    LowPass() : LowPassBase(MaxOrder) {}

    static int getKind() { return 0; }
    static int getNumParams() { return 3; }
    static ParamInfo getParamInfo(int index) { return describeParam(index, MaxOrder); }

    void setParams(const Params& params) { setup(orderFromParam(params[1]), params[0], params[2]); }
    bool isSetUpFor(const Params& params) const
    {
        return isSetUpWith(orderFromParam(params[1]), params[0], params[2]);
    }

    // Truncated toward zero, kept within 0..MaxOrder (NaN counts as 0) so no value is undefined.
    static int orderFromParam(double value)
    {
        if (!(value >= 1.0))
            return 0;
        if (value >= MaxOrder)
            return MaxOrder;
        return static_cast<int>(value);
    }
};
} // namespace Dsp::Butterworth::Design
