#include "GraphicsBridge.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Bridges
{
namespace
{
using Wide = juce::int64;
constexpr Wide intMin = std::numeric_limits<int>::min();
constexpr Wide intMax = std::numeric_limits<int>::max();

template <typename... F>
bool allFinite(F... values)
{
    return (std::isfinite(values) && ...);
}

// JUCE adds sizes to positions in int: a rectangle whose far edge lies beyond int would overflow.
bool edgesFitInt(int x, int y, int w, int h)
{
    const Wide right = Wide { x } + w;
    const Wide bottom = Wide { y } + h;
    return right >= intMin && right <= intMax && bottom >= intMin && bottom <= intMax;
}

// As a clip the far edges can stop at the last int: no pixel lies beyond it.
juce::Rectangle<int> clipRectangle(int x, int y, int w, int h)
{
    const auto right = static_cast<int>(std::min(Wide { x } + std::max(w, 0), intMax));
    const auto bottom = static_cast<int>(std::min(Wide { y } + std::max(h, 0), intMax));
    return juce::Rectangle<int>::leftTopRightBottom(x, y, right, bottom);
}

Wide floorDivide(Wide value, Wide divisor)
{
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

struct JustificationField
{
    const char* name;
    int flags;
};

constexpr JustificationField justificationFields[] = {
    { "left", juce::Justification::left },
    { "right", juce::Justification::right },
    { "horizontallyCentred", juce::Justification::horizontallyCentred },
    { "top", juce::Justification::top },
    { "bottom", juce::Justification::bottom },
    { "verticallyCentred", juce::Justification::verticallyCentred },
    { "centred", juce::Justification::centred },
    { "centredLeft", juce::Justification::centredLeft },
    { "centredRight", juce::Justification::centredRight },
    { "centredTop", juce::Justification::centredTop },
    { "centredBottom", juce::Justification::centredBottom },
    { "topLeft", juce::Justification::topLeft },
    { "topRight", juce::Justification::topRight },
    { "bottomLeft", juce::Justification::bottomLeft },
    { "bottomRight", juce::Justification::bottomRight },
};
} // namespace

Graphics::Graphics(juce::Graphics& graphics, LuaState& state, AssetsManager* assetsManager)
    : g(graphics), lua(state), assets(assetsManager), self(std::make_shared<Graphics*>(this))
{
    registerGlobals();
}

Graphics::Graphics(juce::Graphics& graphics, Lua& owner, AssetsManager* assetsManager)
    : Graphics(graphics, owner.luaState, assetsManager)
{
}

Graphics::~Graphics()
{
    *self = nullptr;
}

template <typename... A>
auto Graphics::bound(void (Graphics::*method)(A...)) const
{
    return [target = self, method](A... arguments) {
        if (auto* bridge = *target)
            (bridge->*method)(std::forward<A>(arguments)...);
    };
}

void Graphics::registerGlobals()
{
    // One protected call for all registrations: this runs for every scripted paint.
    lua.runProtected([this](lua_State* L) {
        const auto set = [L](const char* name, auto function) {
            LuaBinding::pushFunction(L, std::move(function));
            lua_setglobal(L, name);
        };
        set("tileImage", bound(&Graphics::tileImage));
        set("drawImage", bound(&Graphics::drawImage));
        set("setColour", bound(&Graphics::setColour));
        set("fillAll", bound(&Graphics::fillAll));
        set("setFont", bound(&Graphics::setFont));
        set("drawText", bound(&Graphics::drawText));
        set("drawFittedText", bound(&Graphics::drawFittedText));
        set("drawPath", bound(&Graphics::drawPath));
        set("fillRect", bound(&Graphics::fillRect));
        set("fillRoundedRectangle", bound(&Graphics::fillRoundedRectangle));
        set("drawRect", bound(&Graphics::drawRect));
        set("drawLine", bound(&Graphics::drawLine));
        set("drawEllipse", bound(&Graphics::drawEllipse));
        set("fillEllipse", bound(&Graphics::fillEllipse));

        lua_createtable(L, 0, static_cast<int>(std::size(justificationFields)));
        for (const auto& field : justificationFields)
        {
            lua_pushinteger(L, field.flags);
            lua_setfield(L, -2, field.name);
        }
        lua_setglobal(L, "Justification");
    });
}

void Graphics::tileImage(const juce::String& name, int x, int y, int w, int h)
{
    g.reduceClipRegion(clipRectangle(x, y, w, h));

    const auto image = assets != nullptr ? assets->getImage(name) : juce::Image();
    const Wide imageWidth = image.getWidth();
    const Wide imageHeight = image.getHeight();
    if (imageWidth <= 0 || imageHeight <= 0 || w <= 0 || h <= 0)
        return;

    // The grid covers (w, h) from the origin; only its tiles that meet the clip can show, so
    // the others are skipped and a huge rectangle costs no more than the visible area.
    const auto rows = static_cast<Wide>(std::ceil(static_cast<float>(h) / static_cast<float>(imageHeight)));
    const auto columns = static_cast<Wide>(std::ceil(static_cast<float>(w) / static_cast<float>(imageWidth)));
    const auto clip = g.getClipBounds();
    if (clip.isEmpty())
        return;

    const auto firstRow = std::max(Wide { 0 }, floorDivide(clip.getY(), imageHeight));
    const auto lastRow = std::min(rows - 1, floorDivide(Wide { clip.getBottom() } - 1, imageHeight));
    const auto firstColumn = std::max(Wide { 0 }, floorDivide(clip.getX(), imageWidth));
    const auto lastColumn = std::min(columns - 1, floorDivide(Wide { clip.getRight() } - 1, imageWidth));
    for (auto row = firstRow; row <= lastRow; ++row)
        for (auto column = firstColumn; column <= lastColumn; ++column)
            g.drawImageAt(image, static_cast<int>(column * imageWidth), static_cast<int>(row * imageHeight));
}

void Graphics::drawImage(const juce::String& name, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh)
{
    if (assets == nullptr || !edgesFitInt(dx, dy, dw, dh) || !edgesFitInt(sx, sy, sw, sh))
        return;
    const auto image = assets->getImage(name);
    if (image.isValid())
        g.drawImage(image, dx, dy, dw, dh, sx, sy, sw, sh);
}

void Graphics::setColour(juce::uint32 argb)
{
    g.setColour(juce::Colour(argb));
}

void Graphics::fillAll(juce::uint32 argb)
{
    g.fillAll(juce::Colour(argb)); // restores the current colour afterwards
}

void Graphics::setFont(const juce::String& typefaceName, const juce::String& typefaceStyle, float height)
{
    if (allFinite(height))
        g.setFont(juce::Font(typefaceName, typefaceStyle, height));
}

void Graphics::drawText(const juce::String& text, int x, int y, int w, int h, int justification, bool useEllipses)
{
    const juce::Rectangle<float> area(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                                      static_cast<float>(h));
    g.drawText(text, area, juce::Justification(justification), useEllipses);
}

void Graphics::drawFittedText(const juce::String& text, int x, int y, int w, int h, int justification,
                              int maximumLines, float minimumHorizontalScale)
{
    if (allFinite(minimumHorizontalScale) && edgesFitInt(x, y, w, h))
        g.drawFittedText(text, x, y, w, h, juce::Justification(justification), maximumLines, minimumHorizontalScale);
}

void Graphics::drawPath(const juce::String& svgPathData, float x, float y, float w, float h, bool preserveProportions)
{
    if (!allFinite(x, y, w, h) || w <= 0.0f || h <= 0.0f)
        return;

    auto path = juce::Drawable::parseSVGPath(svgPathData);
    const auto bounds = path.getBounds();
    // A path without width or height cannot be scaled to fit: it would become NaN coordinates.
    if (!allFinite(bounds.getWidth(), bounds.getHeight()) || bounds.getWidth() <= 0.0f || bounds.getHeight() <= 0.0f)
        return;

    path.scaleToFit(x, y, w, h, preserveProportions);
    const auto scaled = path.getBounds();
    if (allFinite(scaled.getX(), scaled.getY(), scaled.getWidth(), scaled.getHeight()))
        g.fillPath(path);
}

void Graphics::fillRect(float x, float y, float w, float h)
{
    if (allFinite(x, y, w, h))
        g.fillRect(juce::Rectangle<float>(x, y, w, h));
}

void Graphics::fillRoundedRectangle(float x, float y, float w, float h, float cornerSize)
{
    if (allFinite(x, y, w, h, cornerSize))
        g.fillRoundedRectangle(x, y, w, h, cornerSize);
}

void Graphics::drawRect(float x, float y, float w, float h, float lineThickness)
{
    if (allFinite(x, y, w, h, lineThickness))
        g.drawRect(juce::Rectangle<float>(x, y, w, h), lineThickness);
}

void Graphics::drawLine(float x1, float y1, float x2, float y2, float lineThickness)
{
    if (allFinite(x1, y1, x2, y2, lineThickness))
        g.drawLine(x1, y1, x2, y2, lineThickness);
}

void Graphics::drawEllipse(float x, float y, float w, float h, float lineThickness)
{
    if (allFinite(x, y, w, h, lineThickness))
        g.drawEllipse(x, y, w, h, lineThickness);
}

void Graphics::fillEllipse(float x, float y, float w, float h)
{
    if (allFinite(x, y, w, h))
        g.fillEllipse(x, y, w, h);
}
} // namespace Bridges
