#include <benchmark/benchmark.h>

#include "Controller.h"
#include "IDs.h"
#include "Motherboard.h"
#include "ShippedKindsPanel.h"

#include <BinaryData.h>
#include <malloc.h>

#include <memory>
#include <vector>

namespace
{
// A product whose editor opens one design: the 26-widget panel of the shipped kinds with its
// strips from the embedded assets, the knobs, faders and buttons bound to parameters and the
// meters to real-time values. Its document sits in a folder of its own.
class BenchProduct
{
public:
    BenchProduct() : assets(folder, BinaryData::getNamedResource)
    {
        folder.createDirectory();
        folder.getChildFile("machine.xml").replaceWithText(document());
    }

    ~BenchProduct() { folder.deleteRecursively(); }

    std::unique_ptr<Motherboard> makeInstance() { return std::make_unique<Motherboard>(&assets, "machine.xml"); }

private:
    static juce::String document()
    {
        auto panel = shippedKindsPanel();
        for (auto child : panel)
            if (const auto name = child[IDs::Name].toString(); name != "button" && name != "label" && name != "settings")
                child.setProperty(IDs::Value, name, nullptr);

        juce::XmlElement design("design");
        design.setAttribute("name", "default");
        design.setAttribute("type", "audio-plugin");
        design.addChildElement(panel.createXml().release());
        juce::XmlElement controller("controller");
        controller.setAttribute("lua", "function getDefaultDensity() return 72 end");
        controller.addChildElement(new juce::XmlElement(design));

        return R"(<machine product-id="benchdevice" manufacturer="Bench Maker" long-name="Bench Device">)"
               + controller.toString(juce::XmlElement::TextFormat().withoutHeader()) + R"(
  <motherboard><custom-properties>
    <document-owner>
      <boolean name="output_filtering" default="false"><ui-type type="selector"><ui-text value="A"/><ui-text value="B"/></ui-type></boolean>
      <number name="dac_prescaler" default="0"><ui-type type="linear" min="1" max="32"/></number>
      <boolean name="mono" default="false"><ui-type type="selector"><ui-text value="Off"/><ui-text value="On"/></ui-type></boolean>
    </document-owner>
    <rt-owner><number name="left_meter" default="0"/></rt-owner>
  </custom-properties></motherboard>
</machine>)";
    }

    const juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                                  .getChildFile("korvane-bench-" + juce::Uuid().toString());

public:
    AssetsManager assets;
};

// Heap bytes in use, mapped blocks included, over every arena.
double heapInUse()
{
    const auto info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

std::unique_ptr<juce::AudioProcessorEditor> openEditor(Motherboard& instance)
{
    return std::unique_ptr<juce::AudioProcessorEditor>(instance.createEditor());
}

bool opensTheBenchDesign(juce::AudioProcessorEditor& editor)
{
    auto& controller = dynamic_cast<Controller&>(editor);
    return controller.panels.size() == 1 && controller.meterBindings.size() == 2;
}
} // namespace

// The first editor of a process also decodes the strips it shows (later editors find them in
// the image cache) and builds and scripts the shared look-and-feel.
static void FirstEditorOpen(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    BenchProduct product;
    auto instance = product.makeInstance();
    for (auto _ : state)
    {
        state.PauseTiming();
        juce::ImageCache::releaseUnusedImages();
        state.ResumeTiming();
        auto editor = openEditor(*instance);
        state.PauseTiming();
        if (!opensTheBenchDesign(*editor))
            state.SkipWithError("the bench design did not open");
        editor.reset();
        state.ResumeTiming();
    }
    state.SetLabel("controller, look-and-feel, 28 Lua states, 26 widgets, strips decoded");
}
BENCHMARK(FirstEditorOpen)->Unit(benchmark::kMillisecond);

// Another editor while one is open: the strips, the look-and-feel and the settings store exist.
static void EditorOpen(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    BenchProduct product;
    auto firstInstance = product.makeInstance();
    auto instance = product.makeInstance();
    const auto first = openEditor(*firstInstance);
    for (auto _ : state)
    {
        auto editor = openEditor(*instance);
        state.PauseTiming();
        if (!opensTheBenchDesign(*editor))
            state.SkipWithError("the bench design did not open");
        editor.reset();
        state.ResumeTiming();
    }
    state.SetLabel("controller, 28 Lua states, 26 widgets, strips cached");
}
BENCHMARK(EditorOpen)->Unit(benchmark::kMillisecond);

// Heap added by an open editor: the first of a process (strips included), then each of ten
// more, all kept open.
static void EditorMemory(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    BenchProduct product;
    constexpr int more = 10;
    std::vector<std::unique_ptr<Motherboard>> instances;
    for (int i = 0; i <= more; ++i)
        instances.push_back(product.makeInstance());

    for (auto _ : state)
    {
        juce::ImageCache::releaseUnusedImages();
        std::vector<std::unique_ptr<juce::AudioProcessorEditor>> editors;
        const double before = heapInUse();
        editors.push_back(openEditor(*instances[0]));
        const double afterFirst = heapInUse();
        for (int i = 1; i <= more; ++i)
            editors.push_back(openEditor(*instances[static_cast<size_t>(i)]));
        const double afterMore = heapInUse();

        state.counters["first_editor_KiB"] = (afterFirst - before) / 1024.0;
        state.counters["later_editor_KiB"] = (afterMore - afterFirst) / more / 1024.0;
    }
}
BENCHMARK(EditorMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// Heap left behind by open/close cycles: the first hundred fill caches and the framework's
// lazily made parts once; a second hundred must add nothing.
static void OpenCloseCycles(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    BenchProduct product;
    auto instance = product.makeInstance();
    constexpr int cycles = 100;
    // As in a host, the message loop runs between cycles: the messages an editor posts (slider
    // notifications, asynchronous updates) are delivered or dropped there, not kept.
    const auto hundredCycles = [&instance] {
        for (int i = 0; i < cycles; ++i)
        {
            openEditor(*instance).reset();
            juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
        }
    };
    for (auto _ : state)
    {
        const double before = heapInUse();
        hundredCycles();
        const double afterFirstHundred = heapInUse();
        hundredCycles();
        state.counters["first_100_KiB"] = (afterFirstHundred - before) / 1024.0;
        state.counters["next_100_KiB"] = (heapInUse() - afterFirstHundred) / 1024.0;
    }
}
BENCHMARK(OpenCloseCycles)->Iterations(1)->Unit(benchmark::kMillisecond);

// The 33 ms meter poll with nothing changed: two meter bindings, no slider set.
static void MeterPollUnchanged(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    BenchProduct product;
    auto instance = product.makeInstance();
    const auto editor = openEditor(*instance);
    auto& controller = dynamic_cast<Controller&>(*editor);
    instance->realtimeProperties.find("left_meter")->store(0.5f);
    controller.timerCallback();
    for (auto _ : state)
        controller.timerCallback();
    state.SetLabel(juce::String(controller.meterBindings.size()).toStdString() + " meter bindings");
}
BENCHMARK(MeterPollUnchanged)->Unit(benchmark::kMicrosecond);
