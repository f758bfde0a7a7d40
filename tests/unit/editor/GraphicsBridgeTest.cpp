#include "GraphicsBridge.h"
#include "PaintFixture.h"
#include "StdoutCapture.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using painttest::Canvas;
using testsupport::frameColour;
using painttest::GeneratedAssets;

namespace
{
const juce::uint32 blank = 0;

// One script host painting into a canvas: each paint() is one paint call with its own bridge.
class GraphicsBridge : public testing::Test
{
protected:
    std::string paint(Canvas& target, const std::string& code, AssetsManager* assets)
    {
        return capturedStdout([&] {
            Bridges::Graphics bridge(target.graphics(), lua, assets);
            lua.runLuaCode(juce::String::fromUTF8(code.c_str()));
        });
    }

    std::string paint(const std::string& code) { return paint(canvas, code, &generated.assets); }

    Lua lua;
    GeneratedAssets generated;
    Canvas canvas { 64, 64 };
};

TEST_F(GraphicsBridge, ColoursArriveAsArgbInEveryScriptForm)
{
    const std::pair<const char*, juce::uint32> cases[] = {
        { "0xffffff00", 0xffffff00 },
        { "4278190080.0", 0xff000000 }, // a float rounds to the same integer
        { "'0xff0000ff'", 0xff0000ff }, // a numeric string counts as its number
        { "0x1ff00ff00", 0xff00ff00 },  // only the low 32 bits
        { "-16777216", 0xff000000 },
    };
    for (const auto& [colour, argb] : cases)
    {
        SCOPED_TRACE(colour);
        Canvas fresh(8, 8);
        ASSERT_EQ(paint(fresh, std::string("setColour(") + colour + ") fillRect(0, 0, 4, 4)", nullptr), "");
        EXPECT_EQ(fresh.pixel(1, 1), argb);
        EXPECT_EQ(fresh.pixel(5, 5), blank);
    }
}

TEST_F(GraphicsBridge, FillAllCoversTheClipAndKeepsTheCurrentColour)
{
    ASSERT_EQ(paint("setColour(0xff00ff00) fillAll(0xd0000000) fillRect(0, 0, 2, 2)"), "");
    EXPECT_EQ(canvas.pixel(63, 63), 0xd0000000);
    EXPECT_EQ(canvas.pixel(2, 2), 0xd0000000);
    EXPECT_EQ(canvas.pixel(1, 1), 0xff00ff00);
}

// Colour, font and clip belong to the graphics context: they hold in later hooks of the same
// paint call and in the C++ drawing after the hook.
TEST_F(GraphicsBridge, ColourFontAndClipLastForTheRestOfThePaint)
{
    {
        Bridges::Graphics bridge(canvas.graphics(), lua, &generated.assets);
        lua.runLuaCode("function first() setColour(0xff123456) setFont('Roboto', 'Bold', 17) "
                       "tileImage('missing.png', 10, 20, 30, 5) end\n"
                       "function second() fillRect(0, 0, 64, 64) end");
        EXPECT_EQ(capturedStdout([&] {
                      lua.luaState.call("first");
                      lua.luaState.call("second");
                  }),
                  "");
    }
    EXPECT_EQ(canvas.paintedBounds(), juce::Rectangle<int>(10, 20, 30, 5));
    EXPECT_EQ(canvas.pixel(10, 20), 0xff123456);
    EXPECT_EQ(canvas.graphics().getCurrentFont().getTypefaceStyle(), "Bold");
    EXPECT_EQ(canvas.graphics().getCurrentFont().getHeight(), 17.0f);

    canvas.graphics().fillAll(juce::Colours::white);
    EXPECT_EQ(canvas.paintedBounds(), juce::Rectangle<int>(10, 20, 30, 5));
}

// Each case paints in opaque white on a fresh canvas: the points inside must be fully covered,
// the ones outside untouched, and nothing may land beyond the bounds.
TEST_F(GraphicsBridge, ShapesCoverTheirOutlineAndNothingElse)
{
    struct Case
    {
        const char* call;
        std::vector<juce::Point<int>> covered;
        std::vector<juce::Point<int>> untouched;
        juce::Rectangle<int> within;
    };
    const Case cases[] = {
        { "fillRect(2, 3, 4, 5)", { { 2, 3 }, { 5, 7 } }, { { 1, 3 }, { 6, 3 }, { 2, 2 }, { 2, 8 } }, { 2, 3, 4, 5 } },
        { "drawRect(10, 10, 10, 10, 2)", { { 10, 10 }, { 11, 15 }, { 19, 19 }, { 15, 18 } }, { { 12, 12 }, { 15, 15 }, { 17, 17 } },
          { 10, 10, 10, 10 } },
        { "fillEllipse(20, 20, 20, 20)", { { 30, 30 }, { 21, 30 }, { 30, 38 } }, { { 21, 21 }, { 38, 38 } }, { 20, 20, 20, 20 } },
        { "drawEllipse(20, 20, 20, 20, 2)", { { 30, 20 }, { 20, 30 } }, { { 30, 30 }, { 21, 21 } }, { 19, 19, 22, 22 } },
        { "drawLine(0, 60, 64, 60, 2)", { { 1, 59 }, { 30, 60 }, { 62, 60 } }, { { 30, 57 }, { 30, 62 } }, { 0, 59, 64, 2 } },
        { "fillRoundedRectangle(0, 40, 20, 20, 8)", { { 10, 40 }, { 10, 50 }, { 0, 50 } }, { { 0, 40 }, { 19, 59 } }, { 0, 40, 20, 20 } },
        // A corner below 0 is a square corner, however far below.
        { "fillRoundedRectangle(0, 40, 20, 20, math.mininteger)", { { 0, 40 }, { 19, 59 }, { 10, 50 } }, { { 21, 40 }, { 0, 61 } },
          { 0, 40, 20, 20 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.call);
        Canvas fresh(64, 64);
        ASSERT_EQ(paint(fresh, std::string("setColour(0xffffffff) ") + c.call, nullptr), "");
        for (const auto& p : c.covered)
            EXPECT_EQ(fresh.pixel(p.x, p.y), 0xffffffff) << p.toString();
        for (const auto& p : c.untouched)
            EXPECT_EQ(fresh.pixel(p.x, p.y), blank) << p.toString();
        EXPECT_TRUE(c.within.contains(fresh.paintedBounds())) << fresh.paintedBounds().toString();
    }
}

TEST_F(GraphicsBridge, JustificationHoldsTheFifteenFlagValues)
{
    ASSERT_EQ(paint("local expected = { left = 1, right = 2, horizontallyCentred = 4, top = 8, bottom = 16,\n"
                    "  verticallyCentred = 32, centred = 36, centredLeft = 33, centredRight = 34, centredTop = 12,\n"
                    "  centredBottom = 20, topLeft = 9, topRight = 10, bottomLeft = 17, bottomRight = 18 }\n"
                    "local count = 0\n"
                    "for name, value in pairs(Justification) do\n"
                    "  count = count + 1\n"
                    "  assert(expected[name] == value and math.type(value) == 'integer', name)\n"
                    "end\n"
                    "assert(count == 15)\n"
                    "assert(Justification.centred == Justification.horizontallyCentred + Justification.verticallyCentred)"),
              "");
}

TEST_F(GraphicsBridge, EveryBridgeRegistersAfreshAndAssignsANewJustificationTable)
{
    EXPECT_EQ(capturedStdout([&] {
                  lua.runLuaCode("assert(fillAll == nil and drawText == nil and Justification == nil)");
              }),
              "")
        << "a state that was never painted has none of the globals";

    ASSERT_EQ(paint("Justification.extra = 99; kept = Justification\n"
                    "fillAll = function() end; drawPath = 5; setColour = nil"),
              "");
    ASSERT_EQ(paint("assert(Justification.extra == nil and not rawequal(kept, Justification))\n"
                    "assert(type(drawPath) == 'function' and type(setColour) == 'function')\n"
                    "fillAll(0xff00ff00)"),
              "");
    EXPECT_EQ(canvas.pixel(30, 30), 0xff00ff00);
}

// The bounding box of the ink shows where justification placed the text.
TEST_F(GraphicsBridge, TextIsPlacedByItsJustification)
{
    const auto inkOf = [this](const std::string& justification) {
        Canvas fresh(100, 40);
        EXPECT_EQ(paint(fresh, "setColour(0xffffffff) setFont('Roboto', 'Regular', 20)\n"
                               "drawText('HH', 0, 0, 100, 40, " + justification + ", false)",
                        nullptr),
                  "");
        return fresh.paintedBounds().toFloat();
    };

    const auto centred = inkOf("Justification.centred");
    const auto top = inkOf("Justification.centredTop");
    const auto bottom = inkOf("Justification.centredBottom");
    ASSERT_FALSE(centred.isEmpty());
    EXPECT_NEAR(centred.getCentreX(), 50.0f, 1.5f);
    EXPECT_NEAR(top.getCentreX(), 50.0f, 1.5f);
    EXPECT_LT(top.getY(), centred.getY() - 3.0f);
    EXPECT_NEAR(centred.getY(), (top.getY() + bottom.getY()) / 2.0f, 1.0f) << "midway between top and bottom";

    const auto left = inkOf("Justification.centredLeft");
    EXPECT_LE(left.getX(), 3.0f);
    EXPECT_EQ(left.getY(), centred.getY());

    const auto bottomRight = inkOf("Justification.bottomRight");
    EXPECT_GE(bottomRight.getRight(), 97.0f);
    EXPECT_EQ(bottomRight.getY(), bottom.getY());
}

// Each call's ink must lie inside its own rectangle (give or take the anti-aliased pixel of a
// descender); with no rectangle nothing shows.
TEST_F(GraphicsBridge, TextStaysInsideItsRectangle)
{
    const std::pair<const char*, juce::Rectangle<int>> cases[] = {
        { "drawFittedText('a line far too long for so narrow a box', 4, 10, 30, 30, Justification.topLeft, 2, 0.5)",
          { 4, 10, 30, 30 } },
        { "drawText('cut short with an ellipsis', 4, 50, 40, 12, Justification.left, true)", { 4, 50, 40, 12 } },
        { "drawText('only the text')", {} },
    };
    for (const auto& [call, box] : cases)
    {
        SCOPED_TRACE(call);
        Canvas fresh(64, 64);
        ASSERT_EQ(paint(fresh, std::string("setColour(0xffffffff) setFont('Roboto', 'Regular', 12) ") + call, nullptr), "");
        const auto ink = fresh.paintedBounds();
        EXPECT_EQ(ink.isEmpty(), box.isEmpty());
        EXPECT_TRUE(box.expanded(1).contains(ink)) << ink.toString();
    }
}

// A generated 10-pixel tile with a red top-left pixel shows where each tile of the grid went.
TEST_F(GraphicsBridge, TileGridStartsAtTheOriginInsideTheReducedClip)
{
    ASSERT_EQ(paint("tileImage('tile.png', 5, 5, 30, 20)"), "");
    // 3 columns and 2 rows from (0, 0) cover x 0..29 and y 0..19; the clip starts at (5, 5).
    EXPECT_EQ(canvas.paintedBounds(), juce::Rectangle<int>(5, 5, 25, 15));
    for (int y = 5; y < 20; ++y)
        for (int x = 5; x < 30; ++x)
            ASSERT_EQ(canvas.pixel(x, y), generated.tilePixel(x, y)) << x << "," << y;
    EXPECT_EQ(canvas.pixel(10, 10), 0xffff0000);
    EXPECT_EQ(canvas.pixel(20, 10), 0xffff0000);

    ASSERT_EQ(paint("fillAll(0xff00ff00)"), "");
    EXPECT_EQ(canvas.paintedBounds(), juce::Rectangle<int>(5, 5, 30, 20)) << "the clip stays reduced";
}

TEST_F(GraphicsBridge, ShippedTileCoversTwoThousandPixelsInFourRowsOfFour)
{
    Canvas large(2100, 2100);
    ASSERT_EQ(paint(large, "tileImage('korvane-ios-background.png', 0, 0, 2000, 2000)", &generated.assets), "");
    const auto tile = generated.assets.getImage("korvane-ios-background.png");
    ASSERT_EQ(tile.getWidth(), 512);
    EXPECT_EQ(large.paintedBounds(), juce::Rectangle<int>(0, 0, 2000, 2000));
    for (const auto& p : { juce::Point<int>(0, 0), { 511, 3 }, { 512, 512 }, { 1536, 700 }, { 1999, 1999 }, { 1030, 1600 } })
        EXPECT_EQ(large.pixel(p.x, p.y), tile.getPixelAt(p.x % 512, p.y % 512).getARGB()) << p.toString();
}

// No image to draw: nothing is drawn, the clip is still reduced, and nothing divides by zero.
TEST_F(GraphicsBridge, TilingWithoutAnImageOnlyReducesTheClip)
{
    struct Case
    {
        const char* name;
        bool withAssets;
    };
    const Case cases[] = { { "missing.png", true }, { "broken.png", true }, { "", true }, { "tile.png", false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Canvas fresh(64, 64);
        ASSERT_EQ(paint(fresh, std::string("tileImage('") + c.name + "', 10, 20, 30, 5)",
                        c.withAssets ? &generated.assets : nullptr),
                  "");
        EXPECT_TRUE(fresh.isBlank());
        fresh.graphics().fillAll(juce::Colours::white);
        EXPECT_EQ(fresh.paintedBounds(), juce::Rectangle<int>(10, 20, 30, 5));
    }
}

TEST_F(GraphicsBridge, DrawImageShowsOneFrameOfAStripScaledToItsDestination)
{
    for (int frame = 0; frame < GeneratedAssets::stripFrames; ++frame)
    {
        SCOPED_TRACE(frame);
        Canvas fresh(64, 64);
        const int top = frame * GeneratedAssets::stripFrameSize;
        ASSERT_EQ(paint(fresh, "drawImage('strip.png', 8, 8, 40, 40, 0, " + std::to_string(top) + ", 8, 8)", &generated.assets),
                  "");
        EXPECT_EQ(fresh.pixel(28, 28), frameColour(frame).getARGB());
        EXPECT_EQ(fresh.pixel(9, 9), frameColour(frame).getARGB());
        EXPECT_EQ(fresh.pixel(46, 46), frameColour(frame).getARGB()) << "no colour of the neighbouring frame";
        EXPECT_EQ(fresh.paintedBounds(), juce::Rectangle<int>(8, 8, 40, 40));
    }
}

TEST_F(GraphicsBridge, DrawImageWithoutAnImageDrawsNothing)
{
    struct Case
    {
        const char* call;
        bool withAssets;
    };
    const Case cases[] = {
        { "drawImage('strip.png', 0, 0, 40, 40, 0, 0, 8, 8)", false },
        { "drawImage('missing.png', 0, 0, 40, 40, 0, 0, 8, 8)", true },
        { "drawImage('broken.png', 0, 0, 40, 40, 0, 0, 8, 8)", true },
        { "drawImage('strip.png', 0, 0, 40, 40, 0, 0, 0, 8)", true },
        { "drawImage('strip.png', 10, 0, 2147483647, 40, 0, 0, 8, 8)", true },
        { "drawImage('strip.png', 0, 0, 40, 40, 1, 0, 2147483647, 8)", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.call);
        Canvas fresh(64, 64);
        ASSERT_EQ(paint(fresh, c.call, c.withAssets ? &generated.assets : nullptr), "");
        EXPECT_TRUE(fresh.isBlank());
    }
}

TEST_F(GraphicsBridge, PathsAreScaledIntoTheirRectangle)
{
    const auto square = std::string("'M 0 0 L 1 0 L 1 1 L 0 1 Z'");
    ASSERT_EQ(paint("setColour(0xffffffff) drawPath(" + square + ", 10, 10, 50, 100, false)"), "");
    EXPECT_EQ(canvas.paintedBounds(), juce::Rectangle<int>(10, 10, 50, 54)) << "cut by the canvas";
    EXPECT_EQ(canvas.pixel(10, 10), 0xffffffff);

    Canvas tall(64, 128);
    ASSERT_EQ(paint(tall, "setColour(0xffffffff) drawPath(" + square + ", 10, 10, 50, 100, true)", nullptr), "");
    EXPECT_EQ(tall.paintedBounds(), juce::Rectangle<int>(10, 35, 50, 50));
    EXPECT_EQ(tall.pixel(35, 60), 0xffffffff);
}

// Path data or target sizes that cannot be scaled would reach the renderer as NaN or infinity.
TEST_F(GraphicsBridge, DegeneratePathsDrawNothing)
{
    const char* calls[] = {
        "drawPath('M 0 0 L 10 0', 0, 0, 50, 50, false)",        // no height
        "drawPath('M 5 0 L 5 10', 0, 0, 50, 50, true)",         // no width
        "drawPath('M 3 3', 0, 0, 50, 50, false)",
        "drawPath('', 0, 0, 50, 50, false)",
        "drawPath('no path at all', 0, 0, 50, 50, false)",
        "drawPath('M 0 0 L 1 0 L 1 1 Z', 0, 0, 0, 50, false)",
        "drawPath('M 0 0 L 1 0 L 1 1 Z', 0, 0, 50, -5, true)",
        "drawPath('M 0 0 L 1e39 0 L 1e39 1e39 Z', 0, 0, 50, 50, false)",
        "drawPath('M -3e38 0 L 3e38 0 L 0 1 Z', 0, 0, 50, 50, false)",
        "drawPath('M 0 0 L 1e4002147483647 0 L 0 1 Z', 0, 0, 50, 50, false)",
    };
    for (const auto* call : calls)
    {
        SCOPED_TRACE(call);
        Canvas fresh(64, 64);
        ASSERT_EQ(paint(fresh, std::string("setColour(0xffffffff) ") + call, nullptr), "");
        EXPECT_TRUE(fresh.isBlank());
        EXPECT_FALSE(fresh.nonFiniteReached());
    }
}

// JUCE's number parser adds an exponent's digits up in an int; a longer exponent than that holds
// reads as the zero (or infinity) a merely long one gives, and the path draws as written out.
TEST_F(GraphicsBridge, AnExponentOfAnyLengthReadsAsZeroOrInfinity)
{
    Canvas written(64, 64);
    ASSERT_EQ(paint(written, "setColour(0xffffffff) drawPath('M 0 0 L 10 0 L 10 10 L 0 0 Z', 0, 0, 50, 50, false)",
                    nullptr),
              "");
    ASSERT_FALSE(written.isBlank());
    for (const char* zero : { "4e-40021474836470", "4E-0000000000099999999999", "-.5e-99999999999999999999" })
    {
        SCOPED_TRACE(zero);
        Canvas longExponent(64, 64);
        ASSERT_EQ(paint(longExponent,
                        "setColour(0xffffffff) drawPath('M 0 0 L 10 0 L 10 10 L 0 " + std::string(zero)
                            + " Z', 0, 0, 50, 50, false)",
                        nullptr),
                  "");
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                ASSERT_EQ(longExponent.pixel(x, y), written.pixel(x, y)) << x << ", " << y;
    }
}

// JUCE's parser steps past the end of text whose last H or V has no number after it (a heap
// overflow under the sanitizer); such text draws nothing. Other text that would lead it past
// the end (an H meeting junk before the end, a UTF-8 character cut short) draws what parses.
TEST_F(GraphicsBridge, PathTextNeverLeadsTheParserPastItsEnd)
{
    const auto drawPath = [this](const std::string& data) {
        auto target = std::make_unique<Canvas>(32, 32);
        EXPECT_EQ(paint(*target, "setColour(0xffffffff) drawPath('" + data + "', 2, 2, 20, 20, false)", nullptr), "");
        return target;
    };
    const auto same = [](const Canvas& a, const Canvas& b) {
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (a.pixel(x, y) != b.pixel(x, y))
                    return false;
        return true;
    };

    for (const char* bare : { "H", "v", "M 0 0 H", "M 0 0 L 1 1 V", "M 0 0 L 10 0 L 10 10 h ,, ", "M 0 0 L 10 0 L 10 10 V\t" })
    {
        SCOPED_TRACE(bare);
        EXPECT_TRUE(drawPath(bare)->isBlank());
    }

    const auto triangle = drawPath("M 0 0 L 10 0 L 10 10 Z");
    ASSERT_FALSE(triangle->isBlank());
    for (const char* ending : { " L", " H x ", " V ,x, ", " L \\240", " L 5\\200" })
    {
        SCOPED_TRACE(ending);
        EXPECT_TRUE(same(*drawPath(std::string("M 0 0 L 10 0 L 10 10 Z") + ending), *triangle));
    }

    // Valid H and V commands still draw.
    EXPECT_TRUE(same(*drawPath("M 0 0 H 10 V 10 H 0 Z"), *drawPath("M 0 0 L 10 0 L 10 10 L 0 10 Z")));
    EXPECT_EQ(drawPath("M 0 0 h 10 v 10 h -10 z")->paintedBounds(), juce::Rectangle<int>(2, 2, 20, 20));
}

// Each call draws with finite numbers; the same call with infinity or NaN in one of its
// float arguments must draw nothing at all.
TEST_F(GraphicsBridge, NonFiniteNumbersMakeADrawingCallDrawNothing)
{
    struct Case
    {
        const char* finite;
        const char* nonFinite;
    };
    const Case cases[] = {
        { "fillRect(0, 0, 10, 10)", "fillRect(0, 0, math.huge, 10)" },
        { "fillRect(0, 0, 10, 10)", "fillRect(0/0, 0, 10, 10)" },
        { "fillRoundedRectangle(0, 0, 10, 10, 2)", "fillRoundedRectangle(0, 0, 10, 10, 0/0)" },
        { "drawRect(0, 0, 10, 10, 1)", "drawRect(0, 0, 10, 10, math.huge)" },
        { "drawLine(0, 0, 10, 10, 1)", "drawLine(0, 0, -math.huge, 10, 1)" },
        { "drawEllipse(0, 0, 10, 10, 1)", "drawEllipse(0, 0, 10, 0/0, 1)" },
        { "fillEllipse(0, 0, 10, 10)", "fillEllipse(1e39, 0, 10, 10)" },
        { "drawPath('M 0 0 L 1 0 L 1 1 Z', 0, 0, 10, 10, false)", "drawPath('M 0 0 L 1 0 L 1 1 Z', 0, 0, math.huge, 10, false)" },
        { "drawFittedText('HH', 0, 0, 30, 20, 36, 1, 1)", "drawFittedText('HH', 0, 0, 30, 20, 36, 1, 0/0)" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.nonFinite);
        Canvas drawn(32, 32);
        Canvas refused(32, 32);
        const std::string prefix = "setColour(0xffffffff) setFont('Roboto', 'Regular', 14) ";
        ASSERT_EQ(paint(drawn, prefix + c.finite, nullptr), "");
        ASSERT_EQ(paint(refused, prefix + c.nonFinite, nullptr), "");
        EXPECT_FALSE(drawn.isBlank());
        EXPECT_TRUE(refused.isBlank());
        EXPECT_FALSE(refused.nonFiniteReached());
    }

    ASSERT_EQ(paint("setFont('Roboto', 'Bold', 15) setFont('Roboto', 'Light', 0/0) setFont('Roboto', 'Thin', math.huge)"), "");
    EXPECT_EQ(canvas.graphics().getCurrentFont().getTypefaceStyle(), "Bold");
    EXPECT_EQ(canvas.graphics().getCurrentFont().getHeight(), 15.0f);
}

// Each pair: the first call reaches the bound (or comes near it) and draws; the second passes
// it in one coordinate, extent or thickness and must draw nothing, leaving the clip as it was.
// JUCE rasterises a shape's whole outline before clipping: past 2^23 px that crashes, and far
// below it one call costs seconds.
TEST_F(GraphicsBridge, ShapesBeyondTheBoundDrawNothing)
{
    struct Case
    {
        const char* drawn;
        const char* refused;
    };
    const Case cases[] = {
        { "fillRect(0, 0, 10, 32768)", "fillRect(0, 0, 10, 32769)" },
        { "fillRect(-32000, 0, 32010, 10)", "fillRect(-32768, 0, 32778, 10)" }, // too wide, though within ±32768
        { "drawRect(0, 0, 10, 30000, 1)", "drawRect(0, 0, 10, 9e6, 1)" },
        { "drawRect(2, 2, 10, 10, 2)", "drawRect(2, 2, 10, 10, 70000)" },
        { "fillRoundedRectangle(-16000, 0, 32000, 10, 1)", "fillRoundedRectangle(-3e9, 0, 6e9, 10, 1)" },
        { "fillEllipse(-100, -100, 200, 200)", "fillEllipse(-1e7, -1e7, 2e7, 2e7)" },
        { "drawEllipse(0, 0, 20, 20, 4)", "drawEllipse(0, 0, 20, 20, 1e5)" },
        { "drawLine(0, 5, 30000, 5, 2)", "drawLine(0, 5, 40000, 5, 2)" },
        { "drawLine(0, 5, 20, 5, 2)", "drawLine(0, 5, 20, 5, 1e6)" },
        { "drawPath('M 0 0 L 1 0 L 1 1 L 0 1 Z', 0, 0, 10, 32000, false)",
          "drawPath('M 0 0 L 1 0 L 1 1 L 0 1 Z', 0, 0, 10, 1e6, false)" },
        { "drawText('HH', 0, 0, 32000, 20, Justification.left, false)",
          "drawText('HH', 0, 0, 33000, 20, Justification.left, false)" },
        { "drawText('HH', 0, 0, 30, 20, Justification.left, false)",
          "drawText('HH', -1, 0, 2147483647, 20, Justification.left, false)" },
        { "drawText('x', 0, 0, 10, 10, 36, false)", "drawText('x', -1, 0, 2147483647, 10, 36, false)" },
        { "drawFittedText('HH', 0, 0, 32000, 20, Justification.left, 1, 1)",
          "drawFittedText('HH', 0, 0, 33000, 20, Justification.left, 1, 1)" },
        { "drawImage('strip.png', 0, 0, 32000, 40, 0, 0, 8, 8)", "drawImage('strip.png', 0, 0, 40000, 40, 0, 0, 8, 8)" },
        { "tileImage('tile.png', 0, 0, 32768, 64)", "tileImage('tile.png', 0, 0, 32769, 64)" },
        { "tileImage('tile.png', 0, 0, 64, 64)", "tileImage('tile.png', 0, 0, 2147483647, 2147483647)" },
    };
    const std::string prefix = "setColour(0xffffffff) setFont('Roboto', 'Regular', 14) ";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.refused);
        Canvas drawn(64, 64);
        Canvas refused(64, 64);
        ASSERT_EQ(paint(drawn, prefix + c.drawn, &generated.assets), "");
        ASSERT_EQ(paint(refused, prefix + c.refused, &generated.assets), "");
        EXPECT_FALSE(drawn.isBlank());
        EXPECT_TRUE(refused.isBlank());
        refused.graphics().fillAll(juce::Colours::white);
        EXPECT_EQ(refused.paintedBounds(), juce::Rectangle<int>(0, 0, 64, 64)) << "the clip stays whole";
    }
}

// The bound is on device pixels: a component painted inside its parent has an origin in the
// context, and a zoomed editor a scale. In user space the bound holds as well, since JUCE does
// part of its arithmetic there (int rectangles) whatever the scale.
TEST_F(GraphicsBridge, TheBoundHoldsAfterTheContextsOriginAndScale)
{
    struct Case
    {
        const char* what;
        juce::Point<int> origin;
        float scale;
        const char* drawn;
        const char* refused;
    };
    const Case cases[] = {
        { "origin 50 down", { 0, 50 }, 1.0f, "fillRect(0, 0, 10, 32718)", "fillRect(0, 0, 10, 32719)" },
        { "origin 50 down", { 0, 50 }, 1.0f, "tileImage('tile.png', 0, 0, 64, 32718)", "tileImage('tile.png', 0, 0, 64, 32719)" },
        { "scaled 4", {}, 4.0f, "fillRect(0, 0, 10, 8192)", "fillRect(0, 0, 10, 8193)" },
        { "scaled 4", {}, 4.0f, "drawLine(0, 0, 0, 8188, 4)", "drawLine(0, 0, 0, 8189, 4)" }, // and the stroke's ends
        { "origin 50 down, scaled 1.5", { 0, 50 }, 1.5f, "fillRect(0, 0, 10, 21811)", "fillRect(0, 0, 10, 21813)" },
        { "scaled 0.5", {}, 0.5f, "fillRect(0, 0, 10, 32768)", "fillRect(0, 0, 10, 32769)" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.what) + ": " + c.refused);
        Canvas drawn(64, 64);
        Canvas refused(64, 64);
        for (auto* target : { &drawn, &refused })
        {
            target->graphics().setOrigin(c.origin);
            target->graphics().addTransform(juce::AffineTransform::scale(c.scale));
        }
        ASSERT_EQ(paint(drawn, std::string("setColour(0xffffffff) ") + c.drawn, &generated.assets), "");
        ASSERT_EQ(paint(refused, std::string("setColour(0xffffffff) ") + c.refused, &generated.assets), "");
        EXPECT_FALSE(drawn.isBlank());
        EXPECT_TRUE(refused.isBlank());
    }
}

// Heap-allocated context and bridge: under AddressSanitizer a late call that reached either
// would be reported as a use after free.
TEST_F(GraphicsBridge, GlobalsOutlivingTheirBridgeDoNothing)
{
    auto bridge = std::make_unique<Bridges::Graphics>(canvas.graphics(), lua, &generated.assets);
    lua.runLuaCode("function onClick()\n"
                   "  setColour(0xffff0000) fillAll(0xffff0000) fillRect(0, 0, 64, 64)\n"
                   "  fillRoundedRectangle(0, 0, 64, 64, 3) drawRect(0, 0, 64, 64, 2) drawLine(0, 0, 64, 64, 3)\n"
                   "  drawEllipse(0, 0, 64, 64, 2) fillEllipse(0, 0, 64, 64) setFont('Roboto', 'Bold', 12)\n"
                   "  drawText('late', 0, 0, 64, 64, 36, false) drawFittedText('late', 0, 0, 64, 64, 36, 1, 1)\n"
                   "  drawPath('M 0 0 L 1 0 L 1 1 Z', 0, 0, 64, 64, false)\n"
                   "  tileImage('tile.png', 0, 0, 64, 64) drawImage('strip.png', 0, 0, 64, 64, 0, 0, 8, 8)\n"
                   "  done = true\n"
                   "end");
    bridge.reset();
    canvas.endPaint();

    EXPECT_EQ(capturedStdout([&] { lua.luaState.call("onClick"); }), "");
    EXPECT_EQ(capturedStdout([&] { lua.runLuaCode("assert(done)"); }), "") << "the call ran to its end";
    EXPECT_TRUE(canvas.isBlank());
}
} // namespace
