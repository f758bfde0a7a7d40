/*
 * Tests how image strips are cut into frames and which frame each kind of strip-drawn widget
 * paints: sliders, knobs, faders, image buttons, up-down buttons and sockets.
 * `ImageStrip::frameAt` and `ImageStrip::frame` are checked directly; the other cases build a
 * widget on a strip from `addStrip`, paint it alone, and read back which frame a pixel shows, with
 * -1 where nothing was drawn. Insets are checked both in the painted output and in the track
 * rectangle from `getSliderLayout`. Each case builds its own widget, so only the strip files added
 * to the fixture outlive a case.
 */
#include "ComponentBasedWidget.h"
#include "DrawingTestSupport.h"
#include "IDs.h"
#include "ImageButtonBasedWidget.h"
#include "KindsFixture.h"
#include "ImageStrip.h"
#include "SliderBasedWidget.h"

#include <cmath>
#include <limits>

using namespace drawingtest;
using widgettest::ResendingWidget;
using widgettest::makeNode;

namespace
{
// The largest frame count, used to show that clamping a huge position stays within int range.
constexpr int intMax = std::numeric_limits<int>::max();

using SliderWidget = ResendingWidget<juce::Slider>;
using ImageButtonWidget = ResendingWidget<juce::ImageButton>;

// Fixture that makes analog-knob slider widgets sized to one frame of a generated strip.
class StripDrawing : public KindsFixture
{
protected:
    // A slider 40 by 60 of the given style on a strip of `stripFrames` frames, each the size of
    // the slider, so that every pixel of a drawn frame keeps the frame's colour.
    std::unique_ptr<SliderWidget> slider(juce::Slider::SliderStyle style, int stripFrames, const char* frames,
                                         widgettest::Attributes extra = {})
    {
        // One file per frame count: the image cache keys files by path and modification time.
        const auto name = "strip" + juce::String(stripFrames);
        // Each frame is 40 by 60, the same as the slider, so a frame drawn unscaled covers the
        // whole component.
        addStrip(name + ".png", 40, 60, stripFrames);
        // The frames attribute is passed separately from the strip's real frame count, so a case
        // can make them differ, as the up-down test does with "2" on a 6-frame strip.
        auto node = makeNode(IDs::AnalogKnob, { { "width", "40" }, { "height", "60" },
                                                { "src", (name + ".png").toRawUTF8() }, { "frames", frames } });
        // Extra attributes are set after the base ones, so they override them; the inset tests
        // pass inset1 and inset2 here.
        for (const auto& [attribute, value] : extra)
            node.setProperty(attribute, value, nullptr);
        auto widget = std::make_unique<SliderWidget>(&assets, node);
        widget->setSliderStyle(style);
        // Without a text box, the layout's text box area stays empty and the track can span the
        // whole slider.
        widget->setTextBoxStyle(juce::Slider::NoTextBox, true, 64, 32);
        return widget;
    }
};

// A frame is the integer part of the position, kept within 0..frames-1. For example, 8.55 on 10
// frames gives 8 and 1e300 gives 9. With a frame count of 1 or less, and for NaN or infinite
// positions, it gives 0.
TEST(ImageStripFrames, FrameIndexIsTheIntegerPartClampedToTheStrip)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        double position;
        int frames;
        int frame;
    };
    // The case 3.0e9 with intMax frames gives intMax - 1, so converting a position above the int
    // range must clamp rather than overflow.
    const Case cases[] = {
        { 0.0, 63, 0 },   { 31.0, 63, 31 },  { 61.999, 63, 61 }, { 62.0, 63, 62 }, { 8.55, 10, 8 },
        // Out of range: clamped to the strip, never a frame outside it.
        { -0.5, 10, 0 },  { -1.0e9, 10, 0 }, { 9.5, 10, 9 },     { 1.0e300, 10, 9 },
        { 5.0, 1, 0 },    { 5.0, 0, 0 },     { 5.0, -3, 0 },
        { 3.0e9, intMax, intMax - 1 },
        // An empty slider range makes the position NaN; non-finite positions show frame 0.
        { nan, 10, 0 },   { inf, 10, 0 },    { -inf, 10, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ImageStrip::frameAt(c.position, c.frames), c.frame) << c.position << " of " << c.frames;
}

// A frame is height / frames whole rows: 100 rows in 3 frames gives 33 rows each, rows 0..98 are
// used, and row 99 belongs to no frame.
TEST(ImageStripFrames, FramesAreWholeRowsAndLeftoverRowsAtTheBottomNeverShow)
{
    const juce::Image image(juce::Image::ARGB, 7, 100, true);
    const ImageStrip strip(image, 3);
    EXPECT_EQ(strip.frameHeight(), 33);
    EXPECT_EQ(strip.frame(0), juce::Rectangle<int>(0, 0, 7, 33));
    EXPECT_EQ(strip.frame(2), juce::Rectangle<int>(0, 66, 7, 33));
    // An index past the last frame gives the last frame's rectangle.
    EXPECT_EQ(strip.frame(3), strip.frame(2)) << "indices stay inside the strip";
    // 101 frames on 100 rows gives a frame height of 0, not a negative one.
    EXPECT_EQ(ImageStrip(image, 101).frameHeight(), 0) << "a strip shorter than its frame count";
}

// The cases show the frame is the slider's proportion times (frames - 1), truncated. For example,
// 0.5 on 63 frames gives 31, 0.95 on 10 gives 8.55 and so 8, and 0.99 on 2 gives 0.
TEST_F(StripDrawing, RotaryKnobsAndLinearSlidersShowTheFrameOfTheirValue)
{
    struct Case
    {
        juce::Slider::SliderStyle style;
        int stripFrames;
        double minimum, maximum, value;
        int frame;
    };
    const Case cases[] = {
        { juce::Slider::RotaryVerticalDrag, 63, 0.0, 1.0, 0.0, 0 },
        { juce::Slider::RotaryVerticalDrag, 63, 0.0, 1.0, 0.5, 31 },
        { juce::Slider::RotaryVerticalDrag, 63, 0.0, 1.0, 1.0, 62 },
        { juce::Slider::RotaryVerticalDrag, 63, 1.0, 32.0, 32.0, 62 },
        { juce::Slider::LinearHorizontal, 10, 0.0, 1.0, 0.95, 8 },
        { juce::Slider::LinearHorizontal, 10, 0.0, 1.0, 1.0, 9 },
        { juce::Slider::LinearHorizontal, 10, 0.0, 1.0, 0.0, 0 },
        { juce::Slider::LinearVertical, 2, 0.0, 1.0, 1.0, 1 },
        { juce::Slider::LinearVertical, 2, 0.0, 1.0, 0.99, 0 },
    };
    for (const auto& c : cases)
    {
        // Here the frames attribute matches the strip's real frame count.
        auto widget = slider(c.style, c.stripFrames, juce::String(c.stripFrames).toRawUTF8());
        // An interval of 0 keeps the value exactly as set, with no snapping to steps.
        widget->setRange(c.minimum, c.maximum, 0.0);
        widget->setValue(c.value, juce::dontSendNotification);
        EXPECT_EQ(frameAtCentre(*paintAlone(*widget)), c.frame)
            << "style " << c.style << ", value " << c.value << " of " << c.minimum << ".." << c.maximum;
    }
}

// A range of 0.5..0.5 makes the proportion NaN. The canvas records any non-finite coordinate that
// reaches it, and the frame must fall back to 0 at the top-left corner and at the centre.
TEST_F(StripDrawing, AnEmptyRangeShowsTheFirstFrameInsteadOfAWildOne)
{
    for (const auto style : { juce::Slider::RotaryVerticalDrag, juce::Slider::LinearHorizontal })
    {
        auto widget = slider(style, 63, "63");
        widget->setRange(0.5, 0.5, 0.0);
        widget->setValue(0.5, juce::dontSendNotification);
        const auto canvas = paintAlone(*widget);
        EXPECT_FALSE(canvas->nonFiniteReached()) << "style " << style;
        EXPECT_EQ(frameAt(*canvas, 0, 0), 0) << "style " << style;
        EXPECT_EQ(frameAtCentre(*canvas), 0) << "style " << style;
    }
}

// A vertical fader at 0.7 on 10 frames shows frame 6 (0.7 × 9 = 6.3). It is checked at the four
// corners and the centre for every pair of insets, including both int extremes, so insets must not
// shrink or move the drawn frame.
TEST_F(StripDrawing, AFaderFillsItsComponentWhateverItsInsets)
{
    const char* const insets[][2] = { { "0", "0" },     { "10", "20" },   { "200", "300" },
                                      { "-50", "-40" }, { "2147483647", "2147483647" },
                                      { "-2147483648", "-2147483648" } };
    for (const auto& [inset1, inset2] : insets)
    {
        auto widget = slider(juce::Slider::LinearVertical, 10, "10", { { "inset1", inset1 }, { "inset2", inset2 } });
        widget->setRange(0.0, 1.0, 0.0);
        widget->setValue(0.7, juce::dontSendNotification);
        const auto canvas = paintAlone(*widget);
        EXPECT_FALSE(canvas->nonFiniteReached());
        for (const auto& [x, y] : { std::pair { 0, 0 }, { 39, 0 }, { 20, 30 }, { 0, 59 }, { 39, 59 } })
            EXPECT_EQ(frameAt(*canvas, x, y), 6) << "insets " << inset1 << ", " << inset2 << " at " << x << "," << y;
    }
}

// For a knob, the drawn frame's height follows the track's height, that is 60 minus both insets,
// starting at the top of the knob. When no track height is left, nothing is drawn.
TEST_F(StripDrawing, AKnobDrawsItsFrameIntoTheTrackFromTheTopLeftWhateverItsInsets)
{
    struct Case
    {
        const char* inset1;
        const char* inset2;
        bool drawnAtTop;
        // y = 56 lies in the bottom four rows, so it is covered only when the track keeps its full
        // height of 60.
        bool drawnNearBottom; // the knob is 60 high; its frame is as high as the track
    };
    const Case cases[] = {
        { "0", "0", true, true },
        { "0", "10", true, false },  // a track 50 high, drawn from the top
        { "0", "75", false, false }, // no track left: nothing
        // Insets are held to 0..8192: no track left, then a whole one.
        { "2147483647", "-2147483648", false, false },
        { "-2147483648", "0", true, true },
    };
    // At value 1.0 the knob shows its last frame, 62 of 63, so any painted pixel must read 62.
    const auto knob = [&](const char* inset1, const char* inset2) {
        auto widget = slider(juce::Slider::RotaryVerticalDrag, 63, "63", { { "inset1", inset1 }, { "inset2", inset2 } });
        widget->setRange(0.0, 1.0, 0.0);
        widget->setValue(1.0, juce::dontSendNotification);
        return widget;
    };
    for (const auto& c : cases)
    {
        const auto canvas = paintAlone(*knob(c.inset1, c.inset2));
        EXPECT_FALSE(canvas->nonFiniteReached());
        EXPECT_EQ(frameAt(*canvas, 20, 5), c.drawnAtTop ? 62 : -1) << "insets " << c.inset1 << ", " << c.inset2;
        EXPECT_EQ(frameAt(*canvas, 20, 56), c.drawnNearBottom ? 62 : -1) << "insets " << c.inset1 << ", " << c.inset2;
    }
}

// In the cases, inset2 moves the top down, at most to the slider's bottom edge, and inset1 takes
// rows from the bottom. The height never goes below 0: inset1 40 with inset2 30 gives y 30 and
// height 0, not -10. Inset1 5 with inset2 10 gives y 10 and height 45.
TEST_F(StripDrawing, TheTrackIsInsetFromTopAndBottomWithoutOverflow)
{
    struct Case
    {
        const char* inset1;
        const char* inset2;
        juce::Rectangle<int> track;
    };
    // A slider 40 wide and 60 high; inset2 is taken from the top, inset1 from the bottom.
    const Case cases[] = {
        { "0", "0", { 0, 0, 40, 60 } },
        { "5", "10", { 0, 10, 40, 45 } },
        { "0", "75", { 0, 60, 40, 0 } }, // larger than the slider: at the bottom edge, no height
        { "75", "0", { 0, 0, 40, 0 } },
        { "40", "30", { 0, 30, 40, 0 } },
        // Insets are held to 0..8192.
        { "2147483647", "2147483647", { 0, 60, 40, 0 } },
        { "2147483647", "-2147483648", { 0, 0, 40, 0 } },
        { "-2147483648", "0", { 0, 0, 40, 60 } },
        { "-2147483648", "50", { 0, 50, 40, 10 } },
        { "0", "-2147483648", { 0, 0, 40, 60 } },
    };
    for (const auto& c : cases)
    {
        auto widget = slider(juce::Slider::LinearVertical, 2, "2", { { "inset1", c.inset1 }, { "inset2", c.inset2 } });
        // The layout is read without painting, so the track rectangle is checked on its own.
        const auto layout = widget->getSliderLayout(*widget);
        EXPECT_EQ(layout.sliderBounds, c.track) << "insets " << c.inset1 << ", " << c.inset2;
        // If the top plus the height overflowed int, the bottom edge would come out below the top.
        EXPECT_GE(layout.sliderBounds.getBottom(), layout.sliderBounds.getY()) << "the bottom edge fits an int";
        EXPECT_TRUE(layout.textBoxBounds.isEmpty());
    }
}

// A 3-frame strip at value 1.0 should show frame 2, rows 66..98. Every pixel is checked, so any
// sampling of the extra 100th row would show up as frame 3.
TEST_F(StripDrawing, AStripOfHeight100WithThreeFramesNeverShowsItsBottomRow)
{
    // Frames 0..2 are 33 rows each; the 100th row has the colour of a frame 3 that must not show.
    addStrip("strip.png", 10, 33, 3, 1);

    auto knob = std::make_unique<SliderWidget>(
        &assets, makeNode(IDs::AnalogKnob, { { "width", "10" }, { "height", "33" }, { "src", "strip.png" },
                                                   { "frames", "3" } }));
    knob->setSliderStyle(juce::Slider::RotaryVerticalDrag);
    knob->setTextBoxStyle(juce::Slider::NoTextBox, true, 64, 32);
    knob->setRange(0.0, 1.0, 0.0);
    knob->setValue(1.0, juce::dontSendNotification);

    const auto canvas = paintAlone(*knob);
    for (int y = 0; y < 33; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(frameAt(*canvas, x, y), 2) << x << "," << y;
}

// The frame count picks how an image button draws. Below 4 it draws the images the framework
// offers; at exactly 4 it draws its own strip, with frame 0 up or over, 1 pressed, 2 toggled and 3
// toggled and pressed; above 4 it draws nothing.
TEST_F(StripDrawing, ImageButtonsDrawByTheirFrameCount)
{
    enum State
    {
        up,
        over,
        down,
        toggled,
        toggledDown
    };
    struct Case
    {
        int frames;
        State state;
        int frame; // -1: nothing drawn
    };
    const Case cases[] = {
        // Fewer than 4: the image the framework offers, here the halves of a 2-frame strip.
        { 2, up, 0 },      { 2, over, 0 },     { 2, down, 1 },    { 2, toggled, 1 },  { 2, toggledDown, 1 },
        // Exactly 4: the widget's own strip by toggle and pressed state.
        { 4, up, 0 },      { 4, over, 0 },     { 4, down, 1 },    { 4, toggled, 2 },  { 4, toggledDown, 3 },
        // More than 4: nothing.
        { 5, up, -1 },     { 5, over, -1 },    { 5, down, -1 },   { 5, toggled, -1 }, { 5, toggledDown, -1 },
    };
    addStrip("two.png", 8, 8, 2);
    addStrip("four.png", 8, 8, 4);
    for (const auto& c : cases)
    {
        // The image button kind offers the halves of its strip as its images.
        ImageButtonBasedWidget button(&assets,
                                      makeNode(IDs::ToggleButton, { { "width", "30" }, { "height", "20" },
                                                                    { "src", c.frames == 2 ? "two.png" : "four.png" },
                                                                    { "frames", juce::String(c.frames).toRawUTF8() } }),
                                      nullptr, nullptr, "button");
        // Toggled and toggled-down set the toggle state; the pressed look comes from `setState`
        // below.
        button.setToggleState(c.state == toggled || c.state == toggledDown, juce::dontSendNotification);
        button.setState(c.state == over ? juce::Button::buttonOver
                        : c.state == down || c.state == toggledDown ? juce::Button::buttonDown
                                                                     : juce::Button::buttonNormal);
        const auto canvas = paintAlone(button);
        EXPECT_EQ(frameAtCentre(*canvas), c.frame) << c.frames << " frames, state " << c.state;
        // (26, 16) is near the bottom-right of a 30 by 20 button, so a match with the centre shows
        // the image is stretched over the whole button.
        if (c.frame >= 0)
            EXPECT_EQ(frameAt(*canvas, 26, 16), frameAtCentre(*canvas)) << "the image fills the button";
        else
            EXPECT_TRUE(canvas->isBlank());
    }
}

// A 4-frame button whose own image is missing must draw nothing, even though images were offered
// through `setImages`.
TEST_F(StripDrawing, AFourFrameButtonWithoutItsImageDrawsNothing)
{
    ImageButtonWidget button(&assets, makeNode(IDs::ToggleButton, { { "width", "30" }, { "height", "20" },
                                                                          { "src", "missing.png" }, { "frames", "4" } }));
    const auto offered = testsupport::makeStrip(8, 8, 1);
    button.setImages(false, true, false, offered, 1.0f, {}, offered, 1.0f, {}, offered, 1.0f, {}, 0.0f);
    EXPECT_TRUE(paintAlone(button)->isBlank()) << "the offered image is not drawn in its place";
}

// Up-down button images come from fixed frames of a 6-frame strip: the increment button uses 0, 0
// and 2 for normal, over and down, and the decrement button uses 1, 1 and 5.
TEST_F(StripDrawing, UpDownButtonsAreCutFromSixFrames)
{
    // The frame count of the node plays no part in the cut.
    auto widget = slider(juce::Slider::IncDecButtons, 6, "2");
    struct Case
    {
        bool increment;
        int normal, over, down;
    };
    for (const auto& c : { Case { true, 0, 0, 2 }, Case { false, 1, 1, 5 } })
    {
        // By the JUCE look-and-feel contract the caller owns the button that `createSliderButton`
        // returns, so the unique_ptr deletes it.
        std::unique_ptr<juce::Button> made(widget->createSliderButton(*widget, c.increment));
        auto* button = dynamic_cast<juce::ImageButton*>(made.get());
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->getName().isEmpty());
        for (const auto& image : { button->getNormalImage(), button->getOverImage(), button->getDownImage() })
            EXPECT_EQ(image.getHeight(), 60) << "one frame of the strip";
        EXPECT_EQ(frameAtCentre(button->getNormalImage()), c.normal) << "increment " << c.increment;
        EXPECT_EQ(frameAtCentre(button->getOverImage()), c.over) << "increment " << c.increment;
        EXPECT_EQ(frameAtCentre(button->getDownImage()), c.down) << "increment " << c.increment;
    }
}

// The up-down widget is 20 by 60 and its strip frames are 20 by 30. At y = 15 the increment button
// shows frame 0, and at y = 45 the decrement button shows frame 1.
TEST_F(StripDrawing, AnUpDownButtonShowsItsButtonsImagesAndANewImageRebuildsThem)
{
    addStrip("updown.png", 20, 30, 6);
    // Taller than wide: the increment button above the decrement button.
    SliderBasedWidget updown(&assets,
                             makeNode(IDs::UpDownButton, { { "width", "20" }, { "height", "60" }, { "src", "updown.png" } }),
                             nullptr, nullptr, "updown");
    const auto showsBothButtons = [&] {
        const auto canvas = paintAlone(updown);
        return frameAt(*canvas, 10, 15) == 0 && frameAt(*canvas, 10, 45) == 1;
    };
    EXPECT_TRUE(showsBothButtons());

    // Changing the source through the widget's state rebuilds the button images. With a missing
    // file they are empty, and setting the good file again restores both buttons.
    updown.state.setProperty(IDs::Src, "missing.png", nullptr);
    EXPECT_TRUE(paintAlone(updown)->isBlank()) << "a missing image gives empty button images";

    updown.state.setProperty(IDs::Src, "updown.png", nullptr);
    EXPECT_TRUE(showsBothButtons());
}

// Sockets of all four kinds draw only frame 0 of a 3-frame strip, checked at the corners and the
// centre, whatever their frames attribute says.
TEST_F(StripDrawing, SocketsShowOnlyTheTopOfThreeFramesWhateverTheirFrameCount)
{
    addStrip("socket.png", 24, 30, 3);
    for (const auto& type : { IDs::AudioInputSocket, IDs::AudioOutputSocket, IDs::CVInputSocket, IDs::CVOutputSocket })
        for (const char* frames : { "1", "3", "63" })
        {
            ComponentBasedWidget socket(&assets,
                                        makeNode(type, { { "width", "24" }, { "height", "30" }, { "src", "socket.png" },
                                                         { "frames", frames } }),
                                        nullptr, nullptr, "socket");
            const auto canvas = paintAlone(socket);
            for (const auto& [x, y] : { std::pair { 0, 0 }, { 12, 15 }, { 23, 29 } })
                EXPECT_EQ(frameAt(*canvas, x, y), 0) << type.toString() << " frames " << frames;
        }
}
} // namespace
