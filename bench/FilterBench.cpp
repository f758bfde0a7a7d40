#include "Dsp/Dsp.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

// The wet-signal low-pass as the decimator drives it: order 1 at the chip rate, glide of twice the
// host block, parameters re-set at the start of every chip-rate block of 619 samples. One iteration
// is one second of stereo chip-rate audio; "realtime" reads as seconds of audio per second.
namespace
{
using WetFilter = Dsp::SmoothedFilterDesign<Dsp::Butterworth::Design::LowPass<6>, 2, Dsp::DirectFormII>;

constexpr double chipRate = 53267.0;
constexpr int samplesPerSecond = 53267;
constexpr int blockSize = 619;
constexpr int glideLength = 1024;

enum class CutoffMove
{
    none,           // the setting never changes: the glide stands still
    oncePerSecond,  // a switch at the start of each second, then the glide runs its course
    everyBlock      // a switch every block: the glide moves on every sample
};

void runFilter(benchmark::State& state, CutoffMove move)
{
    std::unique_ptr<Dsp::Filter> filter = std::make_unique<WetFilter>(glideLength);
    Dsp::Params p = filter->getParams();
    p[0] = chipRate;
    p[1] = 1.0;
    p[2] = 3900.0;
    filter->setParams(p);

    std::mt19937 rng(1);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    std::vector<float> source(2 * blockSize);
    for (auto& s : source)
        s = dist(rng);
    std::vector<float> left(blockSize), right(blockSize);
    float* channels[2] = { left.data(), right.data() };

    bool high = false;
    for (auto _ : state)
    {
        if (move == CutoffMove::oncePerSecond)
            high = !high;
        for (int done = 0; done < samplesPerSecond; done += blockSize)
        {
            if (move == CutoffMove::everyBlock)
                high = !high;
            p = filter->getParams();
            p[2] = high ? 20000.0 : 3900.0;
            filter->setParams(p);

            const int n = std::min(blockSize, samplesPerSecond - done);
            std::copy(source.begin(), source.begin() + n, left.begin());
            std::copy(source.begin() + blockSize, source.begin() + blockSize + n, right.begin());
            filter->process(n, channels);
            benchmark::DoNotOptimize(left.data());
            benchmark::DoNotOptimize(right.data());
        }
        benchmark::ClobberMemory();
    }
    state.counters["realtime"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_WetFilterSteadyCutoff(benchmark::State& state)
{
    runFilter(state, CutoffMove::none);
}

void BM_WetFilterCutoffSwitchEachSecond(benchmark::State& state)
{
    runFilter(state, CutoffMove::oncePerSecond);
}

void BM_WetFilterCutoffSwitchEachBlock(benchmark::State& state)
{
    runFilter(state, CutoffMove::everyBlock);
}
} // namespace

BENCHMARK(BM_WetFilterSteadyCutoff)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WetFilterCutoffSwitchEachSecond)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WetFilterCutoffSwitchEachBlock)->Unit(benchmark::kMicrosecond);
