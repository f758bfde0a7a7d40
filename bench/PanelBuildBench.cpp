#include <benchmark/benchmark.h>

#include "ContainerBasedWidget.h"
#include "IDs.h"
#include "PluginProcessor.h"
#include "ShippedKindsPanel.h"

// What opening a design costs per panel: every widget's component, look-and-feel, Lua state and
// scripts, and its strip at 72 dpi from the shipped assets (held by the image cache after the
// first build, as when a design is opened again).
static void BuildContainer(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    auto* assets = &KorvaneAudioProcessor::assetsManager;
    const auto panel = shippedKindsPanel();
    {
        ContainerBasedWidget check(assets, panel, nullptr, nullptr, "root");
        for (auto* widget : check.widgets)
            if (dynamic_cast<ValueTreeWidget&>(*widget).hasInvalidImage())
                state.SkipWithError("a strip of the shipped assets did not load");
    }

    for (auto _ : state)
    {
        ContainerBasedWidget widget(assets, panel, nullptr, nullptr, "root");
        benchmark::DoNotOptimize(widget.widgets.size());
    }
    state.SetLabel(juce::String(panel.getNumChildren()).toStdString() + " widgets of the shipped kinds");
}
BENCHMARK(BuildContainer)->Unit(benchmark::kMillisecond);
