#pragma once

#include "FilterDesignBase.h"

namespace Dsp
{
// A design with one processing state per channel.
template <class DesignClass, int Channels, class StateType>
class FilterDesign : public FilterDesignBase<DesignClass>
{
public:
    static_assert(Channels >= 1, "at least one channel");
    using State = typename DesignClass::template State<StateType>;

    int getNumChannels() const override { return Channels; }

    void reset() override
    {
        for (auto& s : states)
            s.reset();
    }

    void process(int numSamples, float* const* channels) override { processWith(this->design, 0, numSamples, channels); }
    void process(int numSamples, double* const* channels) override { processWith(this->design, 0, numSamples, channels); }

    const State& getState(int channel) const { return states[channel]; }

protected:
    // Samples [begin, end) of every channel through `coefficients`, each with its channel's state.
    // The channels advance together: their recursions are independent, so the processor overlaps
    // them instead of waiting out one channel's feedback chain after the other's.
    template <typename Sample>
    void processWith(const DesignClass& coefficients, int begin, int end, Sample* const* channels)
    {
        for (int k = begin; k < end; ++k)
            for (int c = 0; c < Channels; ++c)
                channels[c][k] = static_cast<Sample>(states[c].process(static_cast<double>(channels[c][k]), coefficients));
    }

    State states[Channels];
};
} // namespace Dsp
