#include <BinaryData.h>
#include <benchmark/benchmark.h>

#include "ControllerLookAndFeel.h"
#include "GraphicsBridge.h"
#include "TypefaceScript.h"

namespace
{
// An editor-sized canvas, the editor's fonts, and a state holding the given paint hook.
struct ScriptedEditor
{
    explicit ScriptedEditor(const char* onPaint)
    {
        lookAndFeel.runLuaCode(TypefaceScript::text());
        juce::Desktop::getInstance().setDefaultLookAndFeel(&lookAndFeel);
        lua.runLuaCode(onPaint);
    }

    ~ScriptedEditor()
    {
        juce::Desktop::getInstance().setDefaultLookAndFeel(nullptr);
        juce::Typeface::clearTypefaceCache();
    }

    void paint()
    {
        juce::Graphics g(image);
        Bridges::Graphics bridge(g, lua, &assets);
        lua.luaState.call("onPaint", image.getWidth(), image.getHeight());
    }

    juce::ScopedJuceInitialiser_GUI gui;
    AssetsManager assets { juce::File(), BinaryData::getNamedResource };
    ControllerLookAndFeel lookAndFeel { &assets };
    Lua lua;
    juce::Image image { juce::Image::ARGB, 250, 438, true };
};

// What every scripted paint pays before drawing: fourteen registrations, the Justification
// table and the call of the hook.
void BridgeAndEmptyHook(benchmark::State& state)
{
    ScriptedEditor editor("function onPaint(width, height) end");
    for (auto _ : state)
        editor.paint();
}
BENCHMARK(BridgeAndEmptyHook)->Unit(benchmark::kMicrosecond);

// A paint as the editor's scripts make it: background, panels, a label and an icon path.
void ScriptedEditorPaint(benchmark::State& state)
{
    ScriptedEditor editor(R"lua(
function onPaint(width, height)
  fillAll(0xff202428)
  setColour(0xff3a4048)
  fillRoundedRectangle(8, 8, width - 16, 120, 6)
  drawRect(8, 140, width - 16, 60, 1)
  setColour(0xffe0e0e0)
  setFont("Roboto", "Bold", 14)
  drawText("KORVANE", 8, 8, width - 16, 24, Justification.centred, true)
  setFont("Roboto", "Regular", 11)
  drawFittedText("8-bit decimator", 8, 36, width - 16, 16, Justification.centred, 1, 0.8)
  drawPath("M 0 0 L 10 5 L 0 10 Z", 20, 150, 12, 12, true)
  drawLine(8, 210, width - 8, 210, 1)
  fillEllipse(width - 30, 150, 12, 12)
end
)lua");
    for (auto _ : state)
        editor.paint();
    benchmark::DoNotOptimize(editor.image.getPixelAt(10, 10));
}
BENCHMARK(ScriptedEditorPaint)->Unit(benchmark::kMicrosecond);
} // namespace
