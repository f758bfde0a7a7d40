#pragma once

#include "Cascade.h"

#include <algorithm>

namespace Dsp
{
template <int MaxStages>
class CascadeStages
{
public:
    static_assert(MaxStages >= 1 && MaxStages <= Cascade::maxStagesCapacity, "unsupported stage count");

    // One channel's state: a state per stage and the alternating denormal guard, which only the
    // first stage sees; it flips sign with every sample through that stage and runs on across calls
    // and coefficient changes.
    template <class StateType>
    class State
    {
    public:
        static constexpr double initialGuard = 1e-8;

        // Zeroes the stage states; the guard keeps its phase.
        void reset()
        {
            for (auto& s : stages)
                s.reset();
        }

        double process(double in, const Cascade& cascade)
        {
            const int numStages = std::min(cascade.getNumStages(), MaxStages);
            if (numStages == 0)
                return in;

            double out = stages[0].process1(in, cascade[0], guard);
            guard = -guard;
            for (int i = 1; i < numStages; ++i)
                out = stages[i].process1(out, cascade[i], 0.0);
            return out;
        }

        double getGuard() const { return guard; }
        const StateType& getStage(int index) const { return stages[index]; }

    private:
        double guard = initialGuard;
        StateType stages[MaxStages];
    };
};
} // namespace Dsp
