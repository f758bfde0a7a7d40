/*
 * Delays both channels by the prepared length through two rings that share one position. prepare
 * zeroes both rings, so the first length outputs are silence, and a length of zero passes the
 * input straight through.
 */
#include "LatencyDelay.h"

void LatencyDelay::prepare(int delaySamples)
{
    const auto length = (std::size_t) (delaySamples > 0 ? delaySamples : 0);
    ringLeft.assign(length, 0.0f);
    ringRight.assign(length, 0.0f);
    position = 0;
}

void LatencyDelay::process(const float* left, const float* right, float* outLeft, float* outRight,
                           int numSamples) noexcept
{
    const std::size_t length = ringLeft.size();
    for (int i = 0; i < numSamples; ++i)
    {
        // Both inputs are read first, so the outputs may alias the inputs.
        const float l = left[i], r = right[i];
        if (length == 0)
        {
            outLeft[i] = l;
            outRight[i] = r;
            continue;
        }
        outLeft[i] = ringLeft[position];
        outRight[i] = ringRight[position];
        ringLeft[position] = l;
        ringRight[position] = r;
        if (++position == length)
            position = 0;
    }
}
