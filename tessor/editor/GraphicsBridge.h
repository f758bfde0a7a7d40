#pragma once

#include "AssetsManager.h"
#include "Lua.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>

namespace Bridges
{
// Lets the scripts of one paint call draw into its graphics context. Built on the stack for that
// call: it registers the fourteen drawing functions as globals of the state and assigns a fresh
// `Justification` table. The globals outlive the bridge; once it is gone they do nothing.
class Graphics
{
public:
    // A null assets manager (widget bridges) leaves tileImage and drawImage without images.
    Graphics(juce::Graphics& g, LuaState& lua, AssetsManager* assets);
    Graphics(juce::Graphics& g, Lua& owner, AssetsManager* assets);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // What the globals of the same names call. A call draws nothing, and tileImage leaves the
    // clip as it was, when a coordinate or extent of its shape (a stroke's thickness included)
    // lies beyond EditorLimits::maxDevicePixels in user space or in device pixels after the
    // context's transform, or is not finite. drawImage also draws nothing for a source rectangle
    // whose far edge lies beyond int, and drawPath for text whose last H or V has no number.
    void tileImage(const juce::String& name, int x, int y, int w, int h);
    void drawImage(const juce::String& name, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh);
    void setColour(juce::uint32 argb);
    void fillAll(juce::uint32 argb);
    void setFont(const juce::String& typefaceName, const juce::String& typefaceStyle, float height);
    void drawText(const juce::String& text, int x, int y, int w, int h, int justification, bool useEllipses);
    void drawFittedText(const juce::String& text, int x, int y, int w, int h, int justification, int maximumLines,
                        float minimumHorizontalScale);
    void drawPath(const juce::String& svgPathData, float x, float y, float w, float h, bool preserveProportions);
    void fillRect(float x, float y, float w, float h);
    void fillRoundedRectangle(float x, float y, float w, float h, float cornerSize);
    void drawRect(float x, float y, float w, float h, float lineThickness);
    void drawLine(float x1, float y1, float x2, float y2, float lineThickness);
    void drawEllipse(float x, float y, float w, float h, float lineThickness);
    void fillEllipse(float x, float y, float w, float h);

    juce::Graphics& g;
    LuaState& lua;
    AssetsManager* assets;

private:
    template <typename... A>
    auto bound(void (Graphics::*method)(A...)) const;
    void registerGlobals();

    // Shared with every registered closure; cleared when the bridge goes, so calls after the
    // paint find no bridge instead of a destroyed graphics context.
    std::shared_ptr<Graphics*> self;
};
} // namespace Bridges
