#include "Resampler.h"

#include <SharedFilterResample.h>
#include <libresample.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr int highQuality = 1;

// Beyond the exact converted count of what it has fed, the chip side pulls less than this many.
constexpr int pullAhead = 2;

// Covers the rounding of the converter's running time over hours of audio.
constexpr int roundingMargin = 1;

// Hosts occasionally send blocks longer than announced; the queue takes this many times the
// announced size without loss.
constexpr int blockSlack = 2;

bool usable(double rateIn, double rateOut)
{
    const double f = rateOut / rateIn;
    return rateIn > 0.0 && rateOut > 0.0 && std::isfinite(f) && f > 0.0;
}

void* openConverter(double rateIn, double rateOut)
{
    const double f = rateOut / rateIn;
    return usable(rateIn, rateOut) ? resample_open_shared(highQuality, f, f) : nullptr;
}

double rateRatio(double rateIn, double rateOut)
{
    return usable(rateIn, rateOut) ? std::max(rateIn, rateOut) / std::min(rateIn, rateOut) : 1.0;
}

int ceilToInt(double x)
{
    return static_cast<int>(std::ceil(x));
}

// A pull never leaves more than `lead` samples queued, since no caller falls behind the exact
// count. One block then adds at most its converted length plus the few samples by which the
// chip side's rounded count can exceed it, scaled by the ratio on the way back.
uint32_t queueSlots(double ratio, int blockSize, int lead)
{
    return static_cast<uint32_t>(lead + ceilToInt(ratio * blockSlack * blockSize) + ceilToInt(ratio) + 2);
}
} // namespace

// The converter's filter is symmetric, so output j is the input at time j / factor exactly,
// but it holds back `filterWidth` input samples of look-ahead: after T input samples it has
// produced ceil((T - filterWidth) * factor) outputs. A caller pulling less than pullAhead
// beyond T * factor thus lacks fewer than filterWidth * factor + pullAhead samples.
int Resampler::leadFor(double f, int filterWidth)
{
    return static_cast<int>(std::floor(filterWidth * f)) + pullAhead + roundingMargin;
}

Resampler::Resampler(double rateIn, double rateOut, int blockSize)
    : handle(openConverter(rateIn, rateOut)),
      inRate(rateIn),
      outRate(rateOut),
      factor(rateOut / rateIn),
      capacity(ceilToInt(rateRatio(rateIn, rateOut) * std::max(blockSize, 1))),
      lead(handle != nullptr ? leadFor(factor, resample_get_filter_width(handle)) : 0),
      chunkSize(handle != nullptr ? std::max(1, static_cast<int>(capacity / factor)) : 1),
      scratchSize(capacity + 2),
      scratch(new float[static_cast<size_t>(scratchSize)]),
      fifo(queueSlots(rateRatio(rateIn, rateOut), std::max(blockSize, 1), lead))
{
    for (int i = 0; i < lead; ++i)
        fifo.push(0.0f);
}

Resampler::~Resampler()
{
    if (handle != nullptr)
        resample_close_shared(handle);
}

void Resampler::Feed(float* input, unsigned int count)
{
    if (handle == nullptr)
        return;

    unsigned int done = 0;
    for (;;)
    {
        const int offered = static_cast<int>(std::min(count - done, static_cast<unsigned int>(chunkSize)));
        int used = 0;
        const int produced =
            resample_process(handle, factor, input + done, offered, 0, &used, scratch.get(), scratchSize);
        if (produced < 0)
            return;
        fifo.push(scratch.get(), static_cast<uint32_t>(produced));
        done += static_cast<unsigned int>(used);

        // A full scratch may leave converted samples inside the converter, and then it takes
        // no further input in that call: keep calling until both are through.
        if (done >= count && produced < scratchSize)
            return;
        if (used == 0 && produced == 0)
            return;
    }
}

void Resampler::Pull(float* output, unsigned long count)
{
    fifo.pull(output, count);
}

double Resampler::roundTripDelay(double hostRate, double chipRate)
{
    const Resampler toChip(hostRate, chipRate, 1);
    const Resampler toHost(chipRate, hostRate, 1);
    return (toChip.lead / chipRate + toHost.lead / hostRate) * hostRate;
}

int Resampler::latencySamples(double hostRate, double chipRate)
{
    return static_cast<int>(std::lround(roundTripDelay(hostRate, chipRate)));
}
