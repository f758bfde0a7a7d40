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
    template <typename Sample>
    void processWith(const DesignClass& coefficients, int begin, int end, Sample* const* channels)
    {
        if (end <= begin)
            return;
        for (int c = 0; c < Channels; ++c)
            coefficients.process(end - begin, channels[c] + begin, states[c]);
    }

    State states[Channels];
};
} // namespace Dsp
