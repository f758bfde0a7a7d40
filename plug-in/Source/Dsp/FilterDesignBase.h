#pragma once

#include "Filter.h"

namespace Dsp
{
// A filter whose behaviour comes from one design, set from the current parameter set.
template <class DesignClass>
class FilterDesignBase : public Filter
{
public:
    int getKind() const override { return DesignClass::getKind(); }
    int getNumParams() const override { return DesignClass::getNumParams(); }
    ParamInfo getParamInfo(int index) const override { return DesignClass::getParamInfo(index); }
    std::vector<PoleZeroPair> getPoleZeros() const override { return design.getPoleZeros(); }
    complex_t response(double normalizedFrequency) const override { return design.response(normalizedFrequency); }

    const DesignClass& getDesign() const { return design; }

protected:
    void doSetParams(const Params& parameters) override { design.setParams(parameters); }

    DesignClass design;
};
} // namespace Dsp
