#pragma once

#include "Biquad.h"
#include "Layout.h"

namespace Dsp
{
// A chain of second-order stages in fixed storage; a design fills it from its digital prototype.
class Cascade
{
public:
    static constexpr int maxStagesCapacity = Layout::maxPairs;

    int getNumStages() const { return numStages; }
    int getMaxStages() const { return maxStages; }
    const Biquad& operator[](int index) const { return stages[index]; }

    // Complex response at a frequency given as a fraction of the sample rate.
    complex_t response(double normalizedFrequency) const;

    // Runs samples in place through the stages with one channel's state; all arithmetic in double.
    template <class State, typename Sample>
    void process(int numSamples, Sample* samples, State& state) const
    {
        for (int i = 0; i < numSamples; ++i)
            samples[i] = static_cast<Sample>(state.process(static_cast<double>(samples[i]), *this));
    }

protected:
    explicit Cascade(int maxStagesInUse);

    // One stage per pair, then the first stage's numerator scaled to the prototype's gain at its
    // normalisation frequency.
    void setLayout(const Layout& proto);

private:
    int numStages = 0;
    int maxStages;
    Biquad stages[maxStagesCapacity];
};
} // namespace Dsp
