#include "GraphicsBridge.h"

#include "EditorLimits.h"
#include "NumberText.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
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

// What a drawing call would rasterise, in the context's user space. Double precision keeps every
// sum exact for int arguments and finite for float ones; NaN stays NaN and is refused.
struct Area
{
    static Area of(double x, double y, double w, double h)
    {
        const double right = x + w;
        const double bottom = y + h;
        return { w < 0.0 ? right : x, h < 0.0 ? bottom : y, w < 0.0 ? x : right, h < 0.0 ? y : bottom };
    }

    static Area between(double x1, double y1, double x2, double y2) { return of(x1, y1, x2 - x1, y2 - y1); }

    // A stroke reaches half its thickness beyond the outline it follows.
    Area stroked(double thickness) const
    {
        const double half = std::abs(thickness) / 2.0;
        return { left - half, top - half, right + half, bottom + half };
    }

    double left, top, right, bottom;
};

// Within ±maxDevicePixels on one axis, and no longer than that.
bool spanFits(double low, double high)
{
    constexpr double limit = EditorLimits::maxDevicePixels;
    return low >= -limit && high <= limit && high - low <= limit;
}

// JUCE keeps the software renderer's transform (the context of every component paint and image
// on this platform) in its protected saved-state stack; a member pointer named through a derived
// class reads it. This class is never instantiated.
struct SoftwareRendererTransform : juce::LowLevelGraphicsSoftwareRenderer
{
    static juce::AffineTransform of(juce::LowLevelGraphicsContext& context)
    {
        if (auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*>(&context))
        {
            constexpr auto stack = &SoftwareRendererTransform::stack;
            return (renderer->*stack)->transform.getTransform();
        }
        // Another kind of context: its scale is all JUCE tells of its transform.
        return juce::AffineTransform::scale(context.getPhysicalPixelScaleFactor());
    }
};

// Whether JUCE can rasterise the area: every coordinate and extent within the bound both in user
// space (where JUCE does its int rectangle arithmetic) and in device pixels after the context's
// transform, origin and scale included (where its fixed-point edge tables work). JUCE builds an
// edge table over a shape's whole outline before clipping, so a visible part proves nothing.
bool drawable(juce::Graphics& g, const Area& area)
{
    if (!spanFits(area.left, area.right) || !spanFits(area.top, area.bottom))
        return false;

    const auto t = SoftwareRendererTransform::of(g.getInternalContext());
    constexpr double infinity = std::numeric_limits<double>::infinity();
    Area device { infinity, infinity, -infinity, -infinity };
    for (const double x : { area.left, area.right })
        for (const double y : { area.top, area.bottom })
        {
            const double deviceX = double { t.mat00 } * x + double { t.mat01 } * y + double { t.mat02 };
            const double deviceY = double { t.mat10 } * x + double { t.mat11 } * y + double { t.mat12 };
            if (!allFinite(deviceX, deviceY))
                return false;
            device = { std::min(device.left, deviceX), std::min(device.top, deviceY), std::max(device.right, deviceX),
                       std::max(device.bottom, deviceY) };
        }
    return spanFits(device.left, device.right) && spanFits(device.top, device.bottom);
}

// The path of the text, read so that JUCE's parser never leaves it and never overflows on a
// number's exponent. Text whose last H or V command has no number after it gives no path: the
// parser would step past its end.
juce::Path parsePath(const juce::String& text)
{
    // The parser steps over a character by its UTF-8 lead byte alone: re-encoded text is whole.
    const juce::String whole(text.toUTF32());

    auto end = whole.getCharPointer().findTerminatingNull();
    const auto start = whole.getCharPointer();
    while (end.getAddress() > start.getAddress())
    {
        auto last = end;
        --last;
        if (!last.isWhitespace() && *last != ',')
        {
            if (juce::CharPointer_ASCII("HhVv").indexOf(*last) >= 0)
                return {};
            break;
        }
        end = last;
    }

    // An H or V command that meets junk steps over it and may then meet the end (as in "H x "):
    // with a trailing character that no command reads, every command stops on it instead. Text
    // that parsed before parses to the same path.
    return juce::Drawable::parseSVGPath(NumberText::withBoundedExponents(whole) + "x");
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
    if (!drawable(g, Area::of(x, y, w, h)))
        return;
    g.reduceClipRegion(x, y, std::max(w, 0), std::max(h, 0));

    const auto image = assets != nullptr ? assets->getImage(name) : juce::Image();
    const Wide imageWidth = image.getWidth();
    const Wide imageHeight = image.getHeight();
    if (imageWidth <= 0 || imageHeight <= 0 || w <= 0 || h <= 0)
        return;

    // The grid covers (w, h) from the origin; only its tiles that meet the clip can show, so
    // the others are skipped and a small tile costs no more than the visible area.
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
    if (assets == nullptr || !drawable(g, Area::of(dx, dy, dw, dh)) || !edgesFitInt(sx, sy, sw, sh))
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
    if (!drawable(g, Area::of(x, y, w, h)))
        return;
    const juce::Rectangle<float> area(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                                      static_cast<float>(h));
    g.drawText(text, area, juce::Justification(justification), useEllipses);
}

void Graphics::drawFittedText(const juce::String& text, int x, int y, int w, int h, int justification,
                              int maximumLines, float minimumHorizontalScale)
{
    if (allFinite(minimumHorizontalScale) && drawable(g, Area::of(x, y, w, h)))
        g.drawFittedText(text, x, y, w, h, juce::Justification(justification), maximumLines, minimumHorizontalScale);
}

void Graphics::drawPath(const juce::String& svgPathData, float x, float y, float w, float h, bool preserveProportions)
{
    if (!drawable(g, Area::of(x, y, w, h)) || w <= 0.0f || h <= 0.0f)
        return;

    auto path = parsePath(svgPathData);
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
    if (drawable(g, Area::of(x, y, w, h)))
        g.fillRect(juce::Rectangle<float>(x, y, w, h));
}

void Graphics::fillRoundedRectangle(float x, float y, float w, float h, float cornerSize)
{
    // JUCE limits the corners to half the rectangle's sides but not from below: a huge negative
    // corner throws the outline far out. A corner below 0 is a square corner.
    if (allFinite(cornerSize) && drawable(g, Area::of(x, y, w, h)))
        g.fillRoundedRectangle(x, y, w, h, juce::jmax(0.0f, cornerSize));
}

void Graphics::drawRect(float x, float y, float w, float h, float lineThickness)
{
    if (drawable(g, Area::of(x, y, w, h).stroked(lineThickness)))
        g.drawRect(juce::Rectangle<float>(x, y, w, h), lineThickness);
}

void Graphics::drawLine(float x1, float y1, float x2, float y2, float lineThickness)
{
    if (drawable(g, Area::between(x1, y1, x2, y2).stroked(lineThickness)))
        g.drawLine(x1, y1, x2, y2, lineThickness);
}

void Graphics::drawEllipse(float x, float y, float w, float h, float lineThickness)
{
    if (drawable(g, Area::of(x, y, w, h).stroked(lineThickness)))
        g.drawEllipse(x, y, w, h, lineThickness);
}

void Graphics::fillEllipse(float x, float y, float w, float h)
{
    if (drawable(g, Area::of(x, y, w, h)))
        g.fillEllipse(x, y, w, h);
}
} // namespace Bridges
