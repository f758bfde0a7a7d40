// The converters alone, driven as the effect drives them: the floor under the effect's cost.
#include "Resampler.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
constexpr double chipRate = 53267.0;

// About one second of stereo audio per iteration: per block, both channels to the chip rate and,
// after pulling the block's chip-sample count, both back to the host rate.
void StereoRoundTrip(benchmark::State& state)
{
    const double hostRate = static_cast<double>(state.range(0));
    const int block = static_cast<int>(state.range(1));

    Resampler inLeft(hostRate, chipRate, block), inRight(hostRate, chipRate, block);
    Resampler outLeft(chipRate, hostRate, block), outRight(chipRate, hostRate, block);

    std::mt19937 rng(1);
    std::uniform_real_distribution<float> level(-0.5f, 0.5f);
    std::vector<float> sourceLeft(static_cast<size_t>(block)), sourceRight(static_cast<size_t>(block));
    for (size_t i = 0; i < sourceLeft.size(); ++i)
    {
        sourceLeft[i] = level(rng);
        sourceRight[i] = level(rng);
    }
    std::vector<float> left(sourceLeft.size()), right(sourceRight.size());
    const auto chipLength = static_cast<size_t>(std::ceil(block * chipRate / hostRate)) + 2;
    std::vector<float> chipLeft(chipLength), chipRight(chipLength);

    const auto blocksPerSecond = static_cast<int>(std::ceil(hostRate / block));
    const auto count = static_cast<unsigned int>(block);
    double surplus = 0.0;
    for (auto _ : state)
    {
        for (int b = 0; b < blocksPerSecond; ++b)
        {
            left = sourceLeft;
            right = sourceRight;
            const double exact = block / outLeft.factor;
            const auto n = static_cast<unsigned long>(surplus < 1.0 ? std::ceil(exact) : std::floor(exact));
            inLeft.Feed(left.data(), count);
            inRight.Feed(right.data(), count);
            inLeft.Pull(chipLeft.data(), n);
            inRight.Pull(chipRight.data(), n);
            surplus = (static_cast<double>(n) - exact) + surplus;
            outLeft.Feed(chipLeft.data(), static_cast<unsigned int>(n));
            outRight.Feed(chipRight.data(), static_cast<unsigned int>(n));
            outLeft.Pull(left.data(), count);
            outRight.Pull(right.data(), count);
            benchmark::DoNotOptimize(left.data());
            benchmark::DoNotOptimize(right.data());
        }
    }
    // Seconds of audio converted per second of work; its inverse is the cost of one second.
    const double audioSeconds = blocksPerSecond * block / hostRate;
    state.counters["x_realtime"] = benchmark::Counter(audioSeconds, benchmark::Counter::kIsIterationInvariantRate);
}
} // namespace

BENCHMARK(StereoRoundTrip)
    ->ArgNames({"rate", "block"})
    ->ArgsProduct({{44100, 48000, 96000}, {64, 512, 4096, 8192}})
    ->Unit(benchmark::kMillisecond);
