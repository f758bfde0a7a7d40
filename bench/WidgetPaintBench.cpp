#include <BinaryData.h>
#include <benchmark/benchmark.h>

#include "ControllerLookAndFeel.h"
#include "IDs.h"
#include "TypefaceScript.h"
#include "Widget.h"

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
} // namespace
