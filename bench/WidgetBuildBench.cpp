#include <benchmark/benchmark.h>
#include "ComponentBasedWidget.h"
#include "IDs.h"

// One widget built and destroyed: its component, look-and-feel and Lua state with the default
// hooks, then its node's attributes applied. A design opens about 26 of them.
static void BuildWidget(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    AssetsManager assets(juce::File(), nullptr);
    juce::ValueTree node(IDs::StaticDecoration);
    node.setProperty(IDs::Name, "decoration", nullptr);
    node.setProperty(IDs::X, "10", nullptr);
    node.setProperty(IDs::Y, "20", nullptr);
    node.setProperty(IDs::Width, "120", nullptr);
    node.setProperty(IDs::Height, "40", nullptr);

    for (auto _ : state)
    {
        ComponentBasedWidget widget(&assets, node, nullptr, nullptr, "decoration");
        benchmark::DoNotOptimize(&widget);
    }
    state.SetLabel("one plain-component widget from a five-attribute node");
}
BENCHMARK(BuildWidget)->Unit(benchmark::kMicrosecond);
