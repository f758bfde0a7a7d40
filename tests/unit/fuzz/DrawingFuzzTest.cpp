// Scripts drawing through the bridge with hostile numbers and texts, under the zooms and the
// child offsets an editor paints with.
#include "CheckedCanvas.h"
#include "FuzzRun.h"
#include "GraphicsBridge.h"
#include "HostileValues.h"
#include "StdoutCapture.h"
#include "Strips.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{
using fuzz::CaseRandom;
namespace hostile = fuzz::hostile;

// Argument kinds of the drawing functions: number, text, image name, font name, font style,
// path text, flag, colour, justification.
struct DrawingFunction
{
    const char* name;
    const char* arguments;
};

// Each entry's argument string holds one kind letter per argument, in order. For example,
// setFont's "fyn" yields a font name, a style and a number. Letters with no case of their own,
// such as 'n', fall to the number default in argument().
const DrawingFunction drawingFunctions[] = {
    { "tileImage", "innnn" },           { "drawImage", "innnnnnnn" },
    { "setColour", "c" },               { "fillAll", "c" },
    { "setFont", "fyn" },               { "drawText", "tnnnnjb" },
    { "drawFittedText", "tnnnnjnn" },   { "drawPath", "pnnnnb" },
    { "fillRect", "nnnn" },             { "fillRoundedRectangle", "nnnnn" },
    { "drawRect", "nnnnn" },            { "drawLine", "nnnnn" },
    { "drawEllipse", "nnnnn" },         { "fillEllipse", "nnnn" },
};

// Returns the Lua source text of one argument of the given kind. A Lua expression is allowed, not
// only a literal.
std::string argument(CaseRandom& random, char kind)
{
    switch (kind)
    {
        case 't': return hostile::luaText(random);
        case 'i':
        {
            // tile.png and strip.png are real images written by the fixture, broken.png holds
            // text, and missing.png is never written, so image lookups meet each of these
            // outcomes.
            static const char* const names[] = { "'tile.png'", "'strip.png'", "'broken.png'", "'missing.png'", "''" };
            return random.pick(names);
        }
        case 'f':
        {
            static const char* const names[] = { "'Roboto'", "''", "'No Such Font'", "string.rep('x', 300)" };
            return random.pick(names);
        }
        case 'y':
        {
            static const char* const styles[] = { "'Regular'", "'Black'", "'Light'", "'Bold Italic'", "''" };
            return random.pick(styles);
        }
        case 'p': return hostile::luaPathText(random);
        case 'b': return random.chance(0.5) ? "true" : "false";
        case 'c': return hostile::luaColour(random);
        // The justification is a real constant most of the time; otherwise it is any hostile
        // number the bridge must accept.
        case 'j': return random.chance(0.6) ? "Justification.centred" : hostile::luaNumber(random);
        default: return hostile::luaNumber(random);
    }
}

// Builds one Lua call line, putting a comma before every argument but the first. For example,
// fillRect with "nnnn" becomes fillRect(a, b, c, d) with four hostile numbers.
std::string drawingCall(CaseRandom& random)
{
    const auto& function = random.pick(drawingFunctions);
    std::string call = std::string(function.name) + "(";
    for (const char* kind = function.arguments; *kind != 0; ++kind)
        call += (kind == function.arguments ? "" : ", ") + argument(random, *kind);
    return call + ")";
}

// How a component's paint call reaches the bridge: zoomed, and offset with its clip reduced
// when it is a child of the painted component.
struct Placement
{
    float zoom;
    int x, y, width, height;
};

// The first four paint the whole component at growing zooms. The rest act as children: the origin
// moves to (x, y) and the clip shrinks to width by height, with one child at a negative x.
const Placement placements[] = {
    { 1.0f, 0, 0, 64, 64 }, { 1.5f, 0, 0, 64, 64 }, { 2.0f, 0, 0, 64, 64 }, { 4.0f, 0, 0, 64, 64 },
    { 1.0f, 0, 50, 40, 10 }, { 2.0f, 3, 7, 20, 20 }, { 1.5f, -5, 30, 64, 20 },
};

class DrawingFuzz : public testing::Test
{
protected:
    // Writes the image files that the 'i' arguments name into the temporary folder that assets
    // reads from.
    DrawingFuzz()
    {
        juce::Image tile(juce::Image::ARGB, 10, 10, true);
        tile.clear(tile.getBounds(), juce::Colours::blue);
        writePng("tile.png", tile);
        juce::Image strip(juce::Image::ARGB, 8, 32, true);
        strip.clear(strip.getBounds(), juce::Colours::red);
        writePng("strip.png", strip);
        folder.write("broken.png", juce::String("this is not an image"));
    }

    void writePng(const char* name, const juce::Image& image) { testsupport::writePng(folder, name, image); }

    testsupport::TempFolder folder;
    // Declared after folder, so the folder exists before assets is built on its path.
    AssetsManager assets { folder.path(), nullptr };
};
} // namespace

TEST_F(DrawingFuzz, HostileCallsDrawWithinBoundsAndLeaveTheContextUsable)
{
    fuzz::FuzzRun run(400);
    run.run([&](CaseRandom& random, const fuzz::CaseId&) {
        const auto& placement = random.pick(placements);
        std::ostringstream code;
        // Each case runs between one and six random calls, all in one Lua chunk.
        for (auto calls = 1 + random.below(6); calls > 0; --calls)
            code << drawingCall(random) << "\n";
        // The description goes first, so a crash or a failure inside the script still prints the
        // zoom, the placement and the code.
        run.describe("zoom " + std::to_string(placement.zoom) + ", child at " + std::to_string(placement.x) + ","
                     + std::to_string(placement.y) + " size " + std::to_string(placement.width) + "x"
                     + std::to_string(placement.height) + "\n" + code.str());

        testsupport::Canvas canvas(128, 128);
        auto& g = canvas.graphics();
        // The zoom is added outside saveState, so it is still in force for the check below. The
        // origin and the clip are undone by restoreState.
        g.addTransform(juce::AffineTransform::scale(placement.zoom));
        Lua lua;
        const auto output = capturedStdout([&] {
            // A child's origin and clip are pushed as an editor pushes them, so the bridge must
            // work in the offset, clipped space.
            g.saveState();
            g.setOrigin(placement.x, placement.y);
            g.reduceClipRegion(0, 0, placement.width, placement.height);
            {
                // The bridge lives only in this block, so it is destroyed before restoreState and
                // while stdout is still captured.
                Bridges::Graphics bridge(g, lua, &assets);
                lua.runLuaCode(juce::String::fromUTF8(code.str().c_str()));
            }
            g.restoreState();
        });
        // The renderer may draw nothing for a NaN or an infinity, so the checking renderer's flag
        // is read instead of the pixels.
        EXPECT_FALSE(canvas.nonFiniteReached()) << "a coordinate that is not finite reached the renderer";
        // No argument is a reason for an error: wrong types read as defaults.
        EXPECT_EQ(output.find("ERROR"), std::string::npos) << output;

        // The context still draws where it should.
        g.setColour(juce::Colour(0xff00ff00));
        // After restoreState the clip covers the whole canvas again. At every listed zoom, which
        // is at least 1, a unit square at the origin covers pixel (0, 0), even for placements
        // whose child sat lower down.
        g.fillRect(0, 0, 1, 1);
        EXPECT_EQ(canvas.pixel(0, 0), 0xff00ff00u) << "the context no longer draws";
    });
}
