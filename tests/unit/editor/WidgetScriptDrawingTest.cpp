/*
 * Tests how script-driven editor widgets paint and react. They check which element types show
 * their image and which call the Lua hook, the arguments the button and label hooks receive, and
 * the built-in default look. They also cover bounds on huge sizes and parent offsets, finalisers
 * outliving drawing functions, click handling, error reporting, device-name orientation, typeface
 * resolution and text-button font sizing. Most tests build a widget from a node with makeNode,
 * paint it alone onto a canvas, then inspect pixels or read Lua globals back through globalText.
 * Tests that need the editor's fonts load the typeface script into a ControllerLookAndFeel and
 * keep an AsDesktopDefault alive while painting; error-path tests capture stdout and count error
 * lines.
 */
#include "AsDesktopDefault.h"
#include "ComponentBasedWidget.h"
#include "ControllerLookAndFeel.h"
#include "DrawingTestSupport.h"
#include "IDs.h"
#include "MouseGestures.h"
#include "OutputCount.h"
#include "TypefaceScript.h"
#include "TempFolder.h"

#include <BinaryData.h>

#include <limits>

using namespace drawingtest;
using widgettest::ResendingWidget;
using widgettest::globalText;
using widgettest::makeNode;

namespace
{
// Opaque green as ARGB; the hooks pass the same literal to fillAll, so a canvas pixel can be
// compared with it directly.
constexpr juce::uint32 green = 0xff00ff00;

// Records every call of the named hooks as "hook arg,arg,..." in the global `calls`, joined by ";".
juce::String recordingHooks(std::initializer_list<const char*> hooks)
{
    // The recorder converts each argument with tostring, so booleans read "true"/"false". It
    // counts with select('#'), so nil arguments still appear as "nil". For example,
    // record('drawLabel', 50, 28, false) appends "drawLabel 50,28,false;". The script resets
    // `calls` to empty when it runs.
    juce::String code = "calls = ''\n"
                        "local function record(hook, ...)\n"
                        "  local parts = {}\n"
                        "  for i = 1, select('#', ...) do parts[i] = tostring((select(i, ...))) end\n"
                        "  calls = calls .. hook .. ' ' .. table.concat(parts, ',') .. ';'\n"
                        "end\n";
    // Each named hook becomes a global function that forwards all its arguments to record under
    // its own name.
    for (const auto* hook : hooks)
        code << "function " << hook << "(...) record('" << hook << "', ...) end\n";
    return code;
}

// The press and release positions are both (3, 4); only the buttons and the click count vary
// between callers.
juce::MouseEvent mouseRelease(juce::Component& component, juce::ModifierKeys buttons, int clicks)
{
    const juce::Point<float> where(3.0f, 4.0f);
    return testsupport::mouse::event(component, where, where, false, buttons, clicks);
}

// The fixture is rebuilt for every test, so strips added to `files` in one test never reach
// another.
class ScriptDrawing : public testing::Test
{
protected:
    // The widget is named "probe" and draws from the fixture's strip assets.
    std::unique_ptr<ComponentBasedWidget> plain(const juce::Identifier& type, widgettest::Attributes attributes)
    {
        return std::make_unique<ComponentBasedWidget>(&files.assets, makeNode(type, attributes), nullptr, nullptr,
                                                      "probe");
    }

    widgettest::StripAssets files;
};

// The `seen` global shows whether the hook ran. Image types must leave it unset, and script types
// must set it to their size.
TEST_F(ScriptDrawing, NineElementTypesShowTheirWholeImageAndTheRestDrawThroughTheirScript)
{
    files.addStrip("picture_72dpi.png", 10, 10, 1);
    // The hook records the size it was given, so the test can tell both whether and how it was
    // called.
    const char* const hook = "function drawComponentBasedWidget(width, height)\n"
                             "  fillAll(0xff00ff00)\n"
                             "  seen = width .. 'x' .. height\n"
                             "end";
    // These nine types draw the element's image and must never reach the script hook.
    const juce::Identifier imageTypes[] = { IDs::Panel,          IDs::AudioInputSocket, IDs::AudioOutputSocket,
                                            IDs::CVInputSocket,  IDs::CVOutputSocket,   IDs::CVTrimKnob,
                                            IDs::DeviceName,     IDs::PatchBrowseGroup, IDs::SampleBrowseGroup };
    // These types draw through the script, including a type name no element has.
    const juce::Identifier scriptTypes[] = { IDs::Container, IDs::StaticDecoration, IDs::Placeholder,
                                             IDs::CableOrigin, "no-such-element" };

    for (const auto& type : imageTypes)
    {
        auto widget = plain(type, { { "width", "40" }, { "height", "30" }, { "src", "picture.png" }, { "lua", hook } });
        // The three sample points span the 40 by 30 widget, corner to centre to the opposite
        // corner, so the image must have been stretched over all of it.
        const auto canvas = paintAlone(*widget);
        // Scaled from 10 by 10 to fill the widget.
        for (const auto& [x, y] : { std::pair { 3, 3 }, { 20, 15 }, { 36, 26 } })
            EXPECT_EQ(frameAt(*canvas, x, y), 0) << type.toString() << " at " << x << "," << y;
        // globalText reads an unset global back as "nil".
        EXPECT_EQ(globalText(widget->luaState, "seen"), "nil") << type.toString() << " never calls its script";

        // With its image cleared, an image type draws nothing at all. It does not fall back to the
        // script.
        widget->image = {};
        EXPECT_TRUE(paintAlone(*widget)->isBlank()) << type.toString() << " without an image";
    }
    for (const auto& type : scriptTypes)
    {
        auto widget = plain(type, { { "width", "40" }, { "height", "30" }, { "src", "picture.png" }, { "lua", hook } });
        const auto canvas = paintAlone(*widget);
        // (20, 15) is the centre of the 40 by 30 widget.
        EXPECT_EQ(canvas->pixel(20, 15), green) << type.toString();
        EXPECT_EQ(globalText(widget->luaState, "seen"), "40x30") << type.toString();
    }
}

TEST_F(ScriptDrawing, WithTheDefaultHookAScriptDrawnElementShowsNothing)
{
    files.addStrip("picture_72dpi.png", 10, 10, 1);
    // There is no lua attribute here, so the widget uses its default hook. The canvas stays blank
    // even though an image is named.
    auto decoration = plain(IDs::StaticDecoration, { { "width", "40" }, { "height", "30" }, { "src", "picture.png" } });
    EXPECT_TRUE(paintAlone(*decoration)->isBlank());
}

TEST_F(ScriptDrawing, ButtonAndLabelHooksGetSizeStateEdgesAndText)
{
    struct Case
    {
        int edges;
        bool toggled;
        juce::Button::ButtonState state;
        const char* arguments;
    };
    using B = juce::Button;
    // These strings show how the arguments line up. First come width and height. Flag 1 is set by
    // over or down, flag 2 only by down. Flags 3 and 4 follow the left and bottom edges, and flags
    // 5 and 6 the right and top edges. The last flag is the toggle state. An edges value of 15
    // sets all four JUCE edge bits.
    const Case cases[] = {
        { 0, false, B::buttonNormal, "30,20,false,false,false,false,false,false,false" },
        { B::ConnectedOnLeft | B::ConnectedOnBottom, true, B::buttonDown, "30,20,true,true,true,true,false,false,true" },
        { B::ConnectedOnRight | B::ConnectedOnTop, false, B::buttonOver, "30,20,true,false,false,false,true,true,false" },
        { 15, true, B::buttonNormal, "30,20,false,false,true,true,true,true,true" },
    };
    for (const auto& c : cases)
    {
        // Each case gets a fresh button, so the recording starts empty every time.
        ResendingWidget<juce::TextButton> button(
            &files.assets, makeNode(IDs::TextButton, { { "width", "30" }, { "height", "20" },
                                                       { "lua", recordingHooks({ "drawButtonBackground", "drawButtonText" })
                                                                    .toRawUTF8() } }));
        button.setButtonText("Rack");
        button.setConnectedEdges(c.edges);
        button.setToggleState(c.toggled, juce::dontSendNotification);
        button.setState(c.state);
        paintAlone(button);
        // drawButtonText receives the same arguments as the background hook, plus the button text.
        EXPECT_EQ(globalText(button.luaState, "calls"), juce::String("drawButtonBackground ") + c.arguments
                                                            + ";drawButtonText " + c.arguments + ",Rack;");
    }

    // The label needs a parent so that disabling the parent can disable the label.
    juce::Component parent;
    ResendingWidget<juce::Label> label(&files.assets,
                                       makeNode(IDs::Label, { { "width", "50" }, { "height", "28" },
                                                              { "lua", recordingHooks({ "drawLabel" }).toRawUTF8() } }));
    parent.addAndMakeVisible(label);
    label.setText("Design", juce::dontSendNotification);
    paintAlone(label);
    // The drawLabel arguments are width, height, whether the editor is showing, whether the label
    // is enabled, and the text.
    EXPECT_EQ(globalText(label.luaState, "calls"), "drawLabel 50,28,false,true,Design;");

    parent.setEnabled(false);
    // `calls` is cleared before the next paint because record only ever appends.
    label.runLuaCode("calls = ''");
    paintAlone(label);
    EXPECT_EQ(globalText(label.luaState, "calls"), "drawLabel 50,28,false,false,Design;")
        << "a disabled parent disables the label";

    parent.setEnabled(true);
    label.setEditable(true);
    label.showEditor();
    label.runLuaCode("calls = ''");
    paintAlone(label);
    // Only the first recorded call is checked; with the editor showing, further calls may follow
    // it.
    EXPECT_TRUE(globalText(label.luaState, "calls").startsWith("drawLabel 50,28,true,true,Design;"));
}

// The editor's fonts, as the shipped editor resolves them: through the desktop default.
class EditorFonts
{
public:
    // The typeface script is loaded in the constructor body. By then `asDefault` already exists,
    // because members are built in declaration order: folder, embedded, look, asDefault.
    EditorFonts() { look.runLuaCode(TypefaceScript::text()); }

    testsupport::TempFolder folder;
    AssetsManager embedded { folder.path(), BinaryData::getNamedResource };
    ControllerLookAndFeel look { &embedded };
    // It is held for the object's lifetime, so the look stays the desktop default while a test
    // paints.
    const AsDesktopDefault asDefault { look };
};

// The words centred in a box of the canvas's size, in Roboto of the given style at 12 px and
// the given colour, over a background (transparent for none): what a hook's text must match.
std::unique_ptr<painttest::Canvas> centredWords(const juce::String& text, const char* style, juce::uint32 colour,
                                                juce::uint32 background, int width, int height)
{
    // A new canvas starts transparent, so a background of 0 leaves it transparent.
    auto canvas = std::make_unique<painttest::Canvas>(width, height);
    auto& g = canvas->graphics();
    g.fillAll(juce::Colour(background));
    g.setColour(juce::Colour(colour));
    g.setFont(juce::Font("Roboto", style, 12.0f));
    g.drawText(text, juce::Rectangle<float>(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)),
               juce::Justification::centred, false);
    return canvas;
}

// Whether two canvases of one size agree on every pixel at least `inset` pixels from the edge.
bool samePixels(const painttest::Canvas& a, const painttest::Canvas& b, int inset)
{
    // Canvases of different sizes never match. With inset 1 on a 60 by 24 canvas, x runs from 1 to
    // 58 and y from 1 to 22.
    if (a.image.getBounds() != b.image.getBounds())
        return false;
    for (int y = inset; y < a.image.getHeight() - inset; ++y)
        for (int x = inset; x < a.image.getWidth() - inset; ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

// Inside the one-pixel border, where a button's outline cannot reach.
bool sameInside(const painttest::Canvas& a, const painttest::Canvas& b)
{
    // An inset of 1 skips the outer ring of pixels.
    return samePixels(a, b, 1);
}

// The built-in look: up or under the mouse, a white outline and white text; down or on, a
// white fill with black text; the text centred in Roboto Black 12, a label's in white Roboto
// Light 12. Each drawing is compared with its expected words; the other weight would not match.
TEST_F(ScriptDrawing, TheDefaultHooksDrawTheBuiltInLook)
{
    // The fonts must stay alive for every paint in this test.
    const EditorFonts fonts;
    constexpr int w = 60;
    constexpr int h = 24;
    constexpr juce::uint32 white = 0xffffffff;
    constexpr juce::uint32 black = 0xff000000;
    constexpr juce::uint32 none = 0;
    // This guards the test's premise. If both weights drew identical pixels, the later negative
    // checks could not detect the wrong weight.
    ASSERT_FALSE(sameInside(*centredWords("Rack", "Black", white, none, w, h), *centredWords("Rack", "Light", white, none, w, h)))
        << "the weights must be told apart";

    using B = juce::Button;
    struct Case
    {
        const char* what;
        B::ButtonState state;
        bool toggled;
        bool filled;
    };
    // A button counts as filled when it is down or toggled on. Hovering alone keeps the outline
    // look.
    const Case cases[] = {
        { "up", B::buttonNormal, false, false },
        { "under the mouse", B::buttonOver, false, false },
        { "down", B::buttonDown, false, true },
        { "on", B::buttonNormal, true, true },
        { "on and down", B::buttonDown, true, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ResendingWidget<juce::TextButton> button(&files.assets,
                                                 makeNode(IDs::TextButton, { { "width", "60" }, { "height", "24" } }));
        button.setButtonText("Rack");
        button.setToggleState(c.toggled, juce::dontSendNotification);
        button.setState(c.state);
        const auto drawn = paintAlone(button);

        // The five probes are two corners plus the middle of the top, left and right edges. They
        // are white whether the button draws an outline or a fill.
        for (const auto& [x, y] : { std::pair { 0, 0 }, { w - 1, h - 1 }, { w / 2, 0 }, { 0, h / 2 }, { w - 1, h / 2 } })
            EXPECT_EQ(drawn->pixel(x, y), white) << "the outline or the fill at " << x << "," << y;
        // A filled button shows black words on a white background; an outlined one shows white
        // words on transparency.
        const auto expected = c.filled ? centredWords("Rack", "Black", black, white, w, h)
                                       : centredWords("Rack", "Black", white, none, w, h);
        EXPECT_TRUE(sameInside(*drawn, *expected));
        // The same words in the Light weight must differ inside the border, which proves the Black
        // weight was used.
        EXPECT_FALSE(sameInside(*drawn, *centredWords("Rack", "Light", c.filled ? black : white, c.filled ? white : none, w, h)));
    }

    // A button with no text still draws its outline over the full 60 by 24 area, but nothing
    // inside it.
    ResendingWidget<juce::TextButton> empty(&files.assets, makeNode(IDs::TextButton, { { "width", "60" }, { "height", "24" } }));
    empty.setButtonText({});
    EXPECT_EQ(paintAlone(empty)->paintedBounds(), juce::Rectangle<int>(0, 0, w, h));
    EXPECT_TRUE(sameInside(*paintAlone(empty), painttest::Canvas(w, h))) << "nothing inside the outline";

    ResendingWidget<juce::Label> label(&files.assets, makeNode(IDs::Label, { { "width", "60" }, { "height", "24" } }));
    label.setText("Gain", juce::dontSendNotification);
    const auto drawnLabel = paintAlone(label);
    EXPECT_FALSE(drawnLabel->isBlank());
    // A label has no outline, so the whole canvas is compared with inset 0.
    EXPECT_TRUE(samePixels(*drawnLabel, *centredWords("Gain", "Light", white, none, w, h), 0));
    EXPECT_FALSE(samePixels(*drawnLabel, *centredWords("Gain", "Black", white, none, w, h), 0));
}

// A button taller than any editor, drawn by the default hooks: the outline and the text lie
// beyond the bound and are not drawn (JUCE would build an edge table 9,000,000 px tall); the
// fill of a button that is on has no geometry of its own and covers what the context shows.
TEST_F(ScriptDrawing, TheDefaultHooksOnAButtonTallerThanAnyEditor)
{
    // There are no size attributes; setSize then makes the button 30 by 9,000,000. Only its top
    // 100 rows fit on the canvas.
    ResendingWidget<juce::TextButton> button(&files.assets, makeNode(IDs::TextButton, {}));
    button.setButtonText("Rack");
    button.setSize(30, 9000000);
    painttest::Canvas off(30, 100);
    button.paintEntireComponent(off.graphics(), true);
    // While off, neither the outline nor the text reaches the visible rows.
    EXPECT_TRUE(off.isBlank());

    button.setToggleState(true, juce::dontSendNotification);
    painttest::Canvas on(30, 100);
    button.paintEntireComponent(on.graphics(), true);
    // The toggled-on fill covers every visible pixel of the 30 by 100 context.
    EXPECT_EQ(on.paintedBounds(), juce::Rectangle<int>(0, 0, 30, 100));
    EXPECT_EQ(on.pixel(15, 50), 0xffffffff);

    button.setToggleState(false, juce::dontSendNotification);
    // At 8192 px tall, the left edge of the outline appears at x 0 on row 50.
    button.setSize(30, 8192); // the tallest a document can make it
    painttest::Canvas tallest(30, 100);
    button.paintEntireComponent(tallest.graphics(), true);
    EXPECT_EQ(tallest.pixel(0, 50), 0xffffffff) << "its outline is drawn";
}

// The context carries the widget's offset in its parent: a clip rectangle that fits int in the
// widget's own coordinates overflowed once the offset was added, leaving no clip at all.
TEST_F(ScriptDrawing, AWidgetsOffsetInItsParentCountsTowardsTheBound)
{
    // Each call builds a fresh parent and widget. The widget sits at y 50 in a 40 by 100 parent,
    // and its hook runs the given tile call before filling green.
    const auto paintedWith = [this](const char* tile) {
        juce::Component parent;
        parent.setSize(40, 100);
        auto widget = plain(IDs::Container,
                            { { "y", "50" }, { "width", "40" }, { "height", "30" },
                              { "lua", (juce::String("function drawComponentBasedWidget() ") + tile
                                        + " fillAll(0xff00ff00) end").toRawUTF8() } });
        parent.addAndMakeVisible(*widget);
        return paintAlone(parent)->paintedBounds();
    };
    // A tile 10 px high clips the fill to rows 50 to 59 of the parent.
    EXPECT_EQ(paintedWith("tileImage('tile.png', 0, 0, 40, 10)"), juce::Rectangle<int>(0, 50, 40, 10));
    // A tile of height 2147483647 is refused. The clip stays at the widget's 40 by 30 box, shifted
    // down by its offset of 50.
    EXPECT_EQ(paintedWith("tileImage('tile.png', 0, 0, 40, 2147483647)"), juce::Rectangle<int>(0, 50, 40, 30))
        << "refused, it leaves the clip as it was";
}

// Lua finalises newest first. The drawing functions a paint registers are newer than a table
// the node's script made, so their boxes go first when the state closes, or when a later
// collection takes both; the table's finaliser then calls functions whose boxes are gone.
TEST_F(ScriptDrawing, AFinaliserCallingDrawingFunctionsWhoseBoxesAreGoneDoesNothing)
{
    {
        // The inner scope destroys the widget, which closes its Lua state within the test. The
        // finaliser then runs with no live paint, and the test passes if nothing fails.
        auto closing = plain(IDs::Container, { { "width", "10" }, { "height", "10" },
                                               { "lua", "guard = setmetatable({}, { __gc = function()\n"
                                                        "  setColour(0) fillAll(0xffff0000) drawRect(0, 0, 5, 5, 1)\n"
                                                        "end })" } });
        paintAlone(*closing);
    }

    // On its first paint, the hook stores that paint's setColour and fillAll in the guard's fields
    // and drops the global. The guard becomes unreachable, and its finaliser calls those stored
    // functions through self.
    auto widget = plain(IDs::Container,
                        { { "width", "10" }, { "height", "10" },
                          { "lua", "guard = setmetatable({}, { __gc = function(self)\n"
                                   "  self.setColour(0) self.fillAll(0xffff0000)\n"
                                   "end })\n"
                                   "function drawComponentBasedWidget()\n"
                                   "  if guard then guard.setColour, guard.fillAll = setColour, fillAll; guard = nil end\n"
                                   "  fillAll(0xff00ff00)\n"
                                   "end" } });
    paintAlone(*widget); // the guard, now unreachable, holds this paint's functions
    paintAlone(*widget); // which the next paint replaces
    // Two full collections are made. The captured output must be empty, meaning the stale calls
    // printed no error.
    EXPECT_EQ(capturedStdout([&] { widget->runLuaCode("collectgarbage() collectgarbage()"); }), "");
    // After the collection, the widget still paints with its current functions.
    EXPECT_EQ(paintAlone(*widget)->pixel(5, 5), green);
}

TEST_F(ScriptDrawing, EveryMouseReleaseRunsOnClick)
{
    // The script counts its clicks in a Lua global.
    auto widget = plain(IDs::Container, { { "lua", "clicks = 0\nfunction onClick() clicks = clicks + 1 end" } });
    // The buttons are left, right, and middle with shift. Each is released with 1, 2 and 3 clicks,
    // so the count ends at 9.
    const juce::ModifierKeys buttons[] = { juce::ModifierKeys::leftButtonModifier,
                                           juce::ModifierKeys::rightButtonModifier,
                                           juce::ModifierKeys::middleButtonModifier | juce::ModifierKeys::shiftModifier };
    int expected = 0;
    for (const auto& button : buttons)
        for (int clicks : { 1, 2, 3 })
        {
            widget->mouseUp(mouseRelease(*widget, button, clicks));
            // The count must rise by exactly one on every release, whatever the button or click
            // count.
            EXPECT_EQ(globalText(widget->luaState, "clicks"), juce::String(++expected));
        }
}

TEST_F(ScriptDrawing, AFailingOrMissingHookPrintsOneErrorLineAndDrawingGoesOn)
{
    struct Case
    {
        const char* element;
        const char* script;
    };
    // Each hook raising an error, and each hook removed.
    const Case cases[] = {
        { "container", "function drawComponentBasedWidget() error('broken') end" },
        { "container", "drawComponentBasedWidget = nil" },
        { "text-button", "function drawButtonBackground() error('broken') end" },
        { "text-button", "drawButtonBackground = 5" },
        { "text-button", "function drawButtonText() error('broken') end" },
        { "text-button", "drawButtonText = nil" },
        { "label", "function drawLabel() error('broken') end" },
        { "label", "drawLabel = nil" },
        { "container", "function onClick() error('broken') end" },
        { "container", "onClick = nil" },
        { "container", "function getTypefaceForFont() error('broken') end" },
        { "container", "getTypefaceForFont = nil" },
    };
    // This hook is appended after each failure to show that the state still runs code and paints.
    const juce::String afterwards = "\nfunction drawComponentBasedWidget() painted = true end";
    for (const auto& c : cases)
    {
        const juce::String script = c.script;
        // The element string is used directly as the node type.
        const auto node = makeNode(c.element, { { "width", "30" }, { "height", "20" }, { "lua", c.script } });
        std::string output;
        if (juce::String(c.element) == "text-button")
        {
            ResendingWidget<juce::TextButton> button(&files.assets, node);
            // The other hook of the pair still runs after the failing one.
            button.runLuaCode(script.contains("Background") ? "function drawButtonText() painted = true end"
                                                            : "function drawButtonBackground() painted = true end");
            // The paint runs with stdout captured, so the error line can be counted.
            output = capturedStdout([&] { paintAlone(button); });
            EXPECT_EQ(globalText(button.luaState, "painted"), "true") << c.script;
        }
        else if (juce::String(c.element) == "label")
        {
            ResendingWidget<juce::Label> label(&files.assets, node);
            output = capturedStdout([&] { paintAlone(label); });
        }
        else
        {
            ComponentBasedWidget widget(&files.assets, node, nullptr, nullptr, "probe");
            // Each case takes the action that reaches its hook: a mouse release for onClick, a
            // typeface request for getTypefaceForFont, and a paint for the rest.
            if (script.contains("onClick"))
                output = capturedStdout([&] { widget.mouseUp(mouseRelease(widget, {}, 1)); });
            else if (script.contains("getTypefaceForFont"))
                output = capturedStdout([&] { EXPECT_NE(widget.getTypefaceForFont(juce::Font(12.0f)), nullptr); });
            else
                output = capturedStdout([&] { paintAlone(widget); });
            // The state is still usable.
            widget.runLuaCode(afterwards);
            paintAlone(widget);
            EXPECT_EQ(globalText(widget.luaState, "painted"), "true") << c.script;
        }
        // Exactly one error line is printed per failure.
        EXPECT_EQ(testsupport::errorLines(output), 1) << c.script << "\n" << output;
        // rfind with position 0 matches only at the start, so the output must begin with the error
        // prefix.
        EXPECT_EQ(output.rfind("Orva: ERROR: ", 0), 0u) << c.script;
    }
}

TEST(DeviceName, ItsImageThenItsTextTurnedOnlyForExactlyVertical)
{
    testsupport::TempFolder folder;
    AssetsManager embedded(folder.path(), BinaryData::getNamedResource);
    ControllerLookAndFeel editorLook(&embedded);
    editorLook.runLuaCode(TypefaceScript::text());
    // The desktop default must be set before the widget paints its text.
    const AsDesktopDefault fonts(editorLook);

    struct Case
    {
        const char* orientation; // nullptr: no attribute
        bool turned;
    };
    // Only the exact lowercase "vertical" turns the text. Capitals, a trailing space, another
    // word, an empty value or no attribute at all leave it horizontal.
    const Case cases[] = { { "vertical", true },    { "Vertical", false }, { "VERTICAL", false },
                           { "vertical ", false },  { "horizontal", false }, { "", false },
                           { nullptr, false } };
    for (const auto& c : cases)
    {
        auto node = makeNode(IDs::DeviceName, { { "width", "300" }, { "height", "300" }, { "text", "Korvane" } });
        if (c.orientation != nullptr)
            node.setProperty(IDs::Orientation, c.orientation, nullptr);
        ComponentBasedWidget name(&embedded, node, nullptr, nullptr, "name");
        // No image is named, so the painted bounds are those of the text alone.
        const auto text = paintAlone(name)->paintedBounds();
        const auto label = c.orientation != nullptr ? c.orientation : "(none)";
        ASSERT_FALSE(text.isEmpty()) << label;
        // Turned text is taller than it is wide.
        EXPECT_EQ(text.getHeight() > text.getWidth(), c.turned) << label << ": " << text.toString();
        // Either way, the text stays centred within 30 px of the middle of the 300 by 300 widget.
        EXPECT_NEAR(text.getCentreX(), 150, 30) << label;
        EXPECT_NEAR(text.getCentreY(), 150, 30) << label;
    }

    // The text goes over the image.
    widgettest::StripAssets strips;
    // This strip backs the "plate.png" source used below.
    strips.addStrip("plate_72dpi.png", 10, 10, 1);
    ComponentBasedWidget plate(&strips.assets,
                               makeNode(IDs::DeviceName, { { "width", "120" }, { "height", "60" }, { "src", "plate.png" },
                                                           { "text", "A name far too long for the plate" } }),
                               nullptr, nullptr, "name");
    const auto canvas = paintAlone(plate);
    EXPECT_EQ(frameAt(*canvas, 2, 2), 0) << "the image fills the widget";
    // Pure black pixels are counted along row 30, the widget's middle row. Any count above zero
    // shows text drawn over the image.
    int dark = 0;
    for (int x = 0; x < 120; ++x)
        dark += canvas->pixel(x, 30) == 0xff000000 ? 1 : 0;
    EXPECT_GT(dark, 0) << "black text (the context's colour) over the image";
}

TEST(WidgetTypeface, TheScriptsFontFileWithTheEditorsFallbacks)
{
    testsupport::TempFolder folder;
    AssetsManager embedded(folder.path(), BinaryData::getNamedResource);
    struct Case
    {
        AssetsManager* assets;
        const char* script;
        const char* file; // the font file expected; nullptr: the framework's own typeface
    };
    // In the first case the requested style is "Black", so the script returns "RobotoBlack.ttf".
    const Case cases[] = {
        { &embedded, "function getTypefaceForFont(name, style, height) return 'Roboto' .. style .. '.ttf' end",
          "RobotoBlack.ttf" },
        { &embedded, "function getTypefaceForFont() return 'ProTejp.otf' end", "ProTejp.otf" },
        // Missing files, non-fonts and failing scripts fall back to the embedded Roboto Regular.
        { &embedded, "function getTypefaceForFont() return 'missing.ttf' end", "RobotoRegular.ttf" },
        { &embedded, "function getTypefaceForFont() return 'machine.xml' end", "RobotoRegular.ttf" },
        { &embedded, "function getTypefaceForFont() return {} end", "RobotoRegular.ttf" },
        { &embedded, "", "RobotoRegular.ttf" },
        // Without an assets manager: the framework's own typeface.
        { nullptr, "function getTypefaceForFont() return 'RobotoBlack.ttf' end", nullptr },
    };
    const juce::String sample = "Korvane 0123 Wg";
    for (const auto& c : cases)
    {
        ComponentBasedWidget widget(c.assets, makeNode(IDs::Container, { { "lua", c.script } }), nullptr, nullptr,
                                    "probe");
        // Every case requests the same font: Roboto, Black, 12 px.
        const juce::Font font("Roboto", "Black", 12.0f);
        juce::Typeface::Ptr typeface;
        // The failing cases print errors, which are captured here so they stay off the test
        // output.
        capturedStdout([&] { typeface = widget.getTypefaceForFont(font); });
        ASSERT_NE(typeface, nullptr) << c.script;
        // A positive width for a sample string shows the typeface can actually measure text.
        EXPECT_GT(typeface->getStringWidth(sample), 0.0f) << c.script;

        // The name, the style and a measured width must all match, so a different file with a
        // similar name would fail.
        const auto expected = c.file != nullptr ? embedded.getTypeface(c.file) : juce::Font::getDefaultTypefaceForFont(font);
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(typeface->getName(), expected->getName()) << c.script;
        EXPECT_EQ(typeface->getStyle(), expected->getStyle()) << c.script;
        EXPECT_EQ(typeface->getStringWidth(sample), expected->getStringWidth(sample)) << c.script;
    }
}

TEST(WidgetTextButtonFont, TheWidthToFitGrowsWithTheTextAndSaturates)
{
    widgettest::StripAssets files;
    ResendingWidget<juce::TextButton> button(&files.assets, makeNode(IDs::TextButton, {}));
    button.setButtonText({});
    // With no text, the width to fit equals the given height, 25.
    EXPECT_EQ(button.getTextButtonWidthToFitText(button, 25), 25) << "no text: the height alone";
    button.setButtonText("Rack");
    const int rack = button.getTextButtonWidthToFitText(button, 25);
    button.setButtonText("OPEN SUPPORT PAGE");
    EXPECT_GT(button.getTextButtonWidthToFitText(button, 25), rack);
    constexpr int intMax = std::numeric_limits<int>::max();
    // An int-max height must still return int max.
    EXPECT_EQ(button.getTextButtonWidthToFitText(button, intMax), intMax) << "no overflow for a huge height";
    // A 10 px button gets a 6 px font, while a 100 px button gets 16 px. The font height stops
    // growing well before the button height does.
    EXPECT_FLOAT_EQ(button.getTextButtonFont(button, 10).getHeight(), 6.0f);
    EXPECT_FLOAT_EQ(button.getTextButtonFont(button, 100).getHeight(), 16.0f);
}
} // namespace
