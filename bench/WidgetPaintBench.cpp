#include <BinaryData.h>
#include <benchmark/benchmark.h>

#include "ContainerBasedWidget.h"
#include "ControllerLookAndFeel.h"
#include "IDs.h"
#include "PluginProcessor.h"
#include "ShippedKindsPanel.h"
#include "TypefaceScript.h"
#include "Widget.h"

#include <string>

namespace
{
// The editor's fonts as the desktop default, as an open editor has them.
struct EditorFonts
{
    EditorFonts()
    {
        lookAndFeel.runLuaCode(TypefaceScript::text());
        juce::Desktop::getInstance().setDefaultLookAndFeel(&lookAndFeel);
    }

    ~EditorFonts()
    {
        juce::Desktop::getInstance().setDefaultLookAndFeel(nullptr);
        juce::Typeface::clearTypefaceCache();
    }

    juce::ScopedJuceInitialiser_GUI gui;
    AssetsManager assets { juce::File(), BinaryData::getNamedResource };
    ControllerLookAndFeel lookAndFeel { &assets };
};

// One paint of a shipped-size text button: its two default hooks, each with its own bridge,
// drawing the outline and the text.
void TextButtonScriptedPaint(benchmark::State& state)
{
    EditorFonts fonts;
    Widget<juce::TextButton> button(&fonts.assets, juce::ValueTree(IDs::TextButton), nullptr, nullptr, "rack");
    button.setButtonText("Rack");
    button.setSize(50, 25);
    juce::Image image(juce::Image::ARGB, 50, 25, true);
    for (auto _ : state)
    {
        juce::Graphics g(image);
        button.paintEntireComponent(g, true);
    }
    benchmark::DoNotOptimize(image.getPixelAt(25, 12));
}
BENCHMARK(TextButtonScriptedPaint)->Unit(benchmark::kMicrosecond);

// One paint at 1x of a panel built from its node: the panel's image, a frame of every strip, and
// every text button and label through its hooks.
void PaintContainer(benchmark::State& state)
{
    EditorFonts fonts;
    ContainerBasedWidget panel(&KorvaneAudioProcessor::assetsManager, shippedKindsPanel(), nullptr, nullptr,
                               "root");
    for (auto* widget : panel.widgets)
        if (dynamic_cast<const ValueTreeWidget&>(*widget).hasInvalidImage())
            state.SkipWithError("a strip of the shipped assets did not load");

    juce::Image image(juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true);
    for (auto _ : state)
    {
        juce::Graphics g(image);
        panel.paintEntireComponent(g, true);
    }
    benchmark::DoNotOptimize(image.getPixelAt(40, 80));
    state.SetLabel(std::to_string(panel.widgets.size()) + " widgets on a " + std::to_string(panel.getWidth()) + " x "
                   + std::to_string(panel.getHeight()) + " panel");
}
BENCHMARK(PaintContainer)->Unit(benchmark::kMillisecond);
} // namespace
