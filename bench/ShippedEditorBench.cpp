#include <benchmark/benchmark.h>

#include "Controller.h"
#include "PluginProcessor.h"

#include <cstdlib>
#include <memory>
#include <string>

// The editor the product ships: its own document, scripts and strips, "default" (250 x 438) or
// "rack" (754 x 69) at 1x, as a host opens it on a KORVANE instance.
namespace
{
const char* const designs[] = { "default", "rack" };

// HOME in a folder of its own while a benchmark runs: the editor's settings store reads and
// writes the settings file there.
class PrivateHome
{
public:
    PrivateHome()
    {
        if (const char* home = std::getenv("HOME"))
            previous = home;
        folder.createDirectory();
        setenv("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }
    ~PrivateHome()
    {
        if (previous.empty())
            unsetenv("HOME");
        else
            setenv("HOME", previous.c_str(), 1);
        folder.deleteRecursively();
    }
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

private:
    std::string previous;
    const juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                                  .getChildFile("korvane-bench-home-" + juce::Uuid().toString());
};

std::unique_ptr<juce::AudioProcessorEditor> openEditor(KorvaneAudioProcessor& instance)
{
    return std::unique_ptr<juce::AudioProcessorEditor>(instance.createEditor());
}

// Stores the design as the overlay's button does, so that every editor opened next shows it.
void chooseDesign(KorvaneAudioProcessor& instance, const char* design)
{
    const auto editor = openEditor(instance);
    auto& controller = dynamic_cast<Controller&>(*editor);
    controller.setStringValue("design", design);
    controller.saveIfNeeded();
}

bool opens(const juce::AudioProcessorEditor& editor, const char* design)
{
    const auto expected = juce::String(design) == "rack" ? juce::Rectangle<int>(754, 69) : juce::Rectangle<int>(250, 438);
    return editor.getLocalBounds() == expected;
}
} // namespace

// The first editor of a process also decodes the strips (later ones find them in the image
// cache) and builds the shared look-and-feel.
static void ShippedFirstEditorOpen(benchmark::State& state)
{
    const auto* design = designs[state.range(0)];
    PrivateHome home;
    juce::ScopedJuceInitialiser_GUI gui;
    KorvaneAudioProcessor instance;
    chooseDesign(instance, design);
    for (auto _ : state)
    {
        state.PauseTiming();
        juce::ImageCache::releaseUnusedImages();
        state.ResumeTiming();
        auto editor = openEditor(instance);
        state.PauseTiming();
        if (!opens(*editor, design))
            state.SkipWithError("the design did not open");
        editor.reset();
        state.ResumeTiming();
    }
    state.SetLabel(design);
}
BENCHMARK(ShippedFirstEditorOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Every further editor: another one is open, the strips are cached.
static void ShippedEditorOpen(benchmark::State& state)
{
    const auto* design = designs[state.range(0)];
    PrivateHome home;
    juce::ScopedJuceInitialiser_GUI gui;
    KorvaneAudioProcessor firstInstance, instance;
    chooseDesign(firstInstance, design);
    const auto first = openEditor(firstInstance);
    for (auto _ : state)
    {
        auto editor = openEditor(instance);
        state.PauseTiming();
        if (!opens(*editor, design))
            state.SkipWithError("the design did not open");
        editor.reset();
        state.ResumeTiming();
    }
    state.SetLabel(design);
}
BENCHMARK(ShippedEditorOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A full repaint of the open editor at 2x: the root panel and every widget, scripts included,
// into an image of twice the editor's size.
static void ShippedEditorPaint2x(benchmark::State& state)
{
    const auto* design = designs[state.range(0)];
    PrivateHome home;
    juce::ScopedJuceInitialiser_GUI gui;
    KorvaneAudioProcessor instance;
    chooseDesign(instance, design);
    const auto editor = openEditor(instance);
    if (!opens(*editor, design))
        state.SkipWithError("the design did not open");
    for (auto _ : state)
    {
        auto image = editor->createComponentSnapshot(editor->getLocalBounds(), true, 2.0f);
        benchmark::DoNotOptimize(image);
    }
    state.SetLabel(design);
}
BENCHMARK(ShippedEditorPaint2x)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
