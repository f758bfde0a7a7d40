#include <BinaryData.h>
#include <benchmark/benchmark.h>

#include "FontCheck.h"
#include "PngDecoder.h"

#include <juce_graphics/juce_graphics.h>

#include <utility>
#include <vector>

namespace
{
// Every shipped image strip at both densities: what the first editors of a session decode.
const std::vector<std::pair<const char*, int>>& shippedStrips()
{
    static const auto strips = [] {
        std::vector<std::pair<const char*, int>> found;
        for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
        {
            const juce::String id(BinaryData::namedResourceList[i]);
            if (id.startsWith("AP") && id.endsWith("_png"))
            {
                int size = 0;
                const char* data = BinaryData::getNamedResource(id.toRawUTF8(), size);
                found.emplace_back(data, size);
            }
        }
        return found;
    }();
    return strips;
}

template <typename Decode>
void decodeAllStrips(benchmark::State& state, Decode decode)
{
    const auto& strips = shippedStrips();
    for (auto _ : state)
        for (const auto& [data, size] : strips)
            benchmark::DoNotOptimize(decode(data, (size_t) size));
    state.counters["strips"] = (double) strips.size();
}

// Before: JUCE's own loader, as the assets manager called it.
void ShippedStripsDecodedByJuce(benchmark::State& state)
{
    decodeAllStrips(state, [](const char* data, size_t size) { return juce::ImageFileFormat::loadFrom(data, size); });
}
BENCHMARK(ShippedStripsDecodedByJuce)->Unit(benchmark::kMillisecond);

// After: the same bytes through the assets manager's own libpng decoder.
void ShippedStripsDecodedByPngDecoder(benchmark::State& state)
{
    decodeAllStrips(state, [](const char* data, size_t size) { return PngDecoder::decode(data, size); });
}
BENCHMARK(ShippedStripsDecodedByPngDecoder)->Unit(benchmark::kMillisecond);

// What the font check adds to each typeface the editor makes, beside making the typeface.
void FontCheckOfRobotoRegular(benchmark::State& state)
{
    int size = 0;
    const char* data = BinaryData::getNamedResource("RobotoRegular_ttf", size);
    for (auto _ : state)
        benchmark::DoNotOptimize(FontCheck::isUsable(data, (size_t) size));
}
BENCHMARK(FontCheckOfRobotoRegular)->Unit(benchmark::kMicrosecond);

void TypefaceOfRobotoRegular(benchmark::State& state)
{
    int size = 0;
    const char* data = BinaryData::getNamedResource("RobotoRegular_ttf", size);
    for (auto _ : state)
        benchmark::DoNotOptimize(juce::Typeface::createSystemTypefaceFor(data, (size_t) size));
}
BENCHMARK(TypefaceOfRobotoRegular)->Unit(benchmark::kMicrosecond);
} // namespace
