#include "KindsFixture.h"

#include "AsDesktopDefault.h"
#include "CableOrigin.h"
#include "ControllerLookAndFeel.h"
#include "EditorLimits.h"
#include "IDs.h"
#include "MouseGestures.h"
#include "SliderBasedWidget.h"
#include "TypefaceScript.h"

#include <BinaryData.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
class SliderKinds : public KindsFixture
{
protected:
    std::unique_ptr<SliderBasedWidget> slider(const char* element)
    {
        return std::make_unique<SliderBasedWidget>(&assets, juce::ValueTree(juce::Identifier(element)), nullptr,
                                                   nullptr, element);
    }
};

const char* const everySliderKind[] = { "analog-knob",    "zero-snap-knob", "value-display", "pitch-wheel",
                                        "sequence-fader", "up-down-button", "sequence-meter" };

// Left-button mouse events on one component, as the framework's main mouse source delivers them.
class Mouse
{
public:
    explicit Mouse(juce::Component& component) : target(component) {}

    void down(juce::Point<float> at)
    {
        downAt = at;
        target.mouseDown(event(at, false));
    }
    void dragTo(juce::Point<float> at) { target.mouseDrag(event(at, true)); }
    void up(juce::Point<float> at) { target.mouseUp(event(at, true)); }

private:
    juce::MouseEvent event(juce::Point<float> at, bool dragged) const
    {
        return testsupport::mouse::event(target, at, downAt, dragged);
    }

    juce::Component& target;
    juce::Point<float> downAt;
};

struct ValueChanges : juce::Slider::Listener
{
    void sliderValueChanged(juce::Slider*) override { ++heard; }
    int heard = 0;
};
} // namespace

TEST_F(SliderKinds, AZeroSnapKnobHoldsItsCentreWhileDraggedAndSpreadsTheRestOverTheRange)
{
    using Drag = juce::Slider::DragMode;
    const struct
    {
        double proposed;
        Drag mode;
        double snapped;
    } cases[] = {
        { 4.5, Drag::absoluteDrag, 5.0 },   { 5.0, Drag::absoluteDrag, 5.0 },  { 5.5, Drag::velocityDrag, 5.0 },
        { 3.0, Drag::absoluteDrag, 10.0 / 3.0 }, { 7.0, Drag::velocityDrag, 20.0 / 3.0 },
        { 0.0, Drag::absoluteDrag, 0.0 },   { 10.0, Drag::absoluteDrag, 10.0 },
        { 4.8, Drag::notDragging, 4.8 }, // a wheel step or an attachment is not snapped
    };

    auto knob = slider("zero-snap-knob");
    ASSERT_EQ(knob->getMaximum(), 10.0);
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(knob->snapValue(c.proposed, c.mode), c.snapped) << c.proposed;

    // Continuous and inside the range all the way.
    double previous = 0.0;
    for (double v = 0.0; v <= 10.0; v += 0.01)
    {
        const double snapped = knob->snapValue(v, Drag::absoluteDrag);
        EXPECT_GE(snapped, previous - 1e-12) << v;
        EXPECT_LE(snapped, 10.0 + 1e-12) << v;
        previous = snapped;
    }

    EXPECT_EQ(slider("analog-knob")->snapValue(4.8, Drag::absoluteDrag), 4.8);
}

TEST_F(SliderKinds, AZeroSnapKnobWhoseRangeEndsBelowTheBandLeavesValuesAlone)
{
    const struct
    {
        double maximum;
        double proposed;
        double snapped;
    } cases[] = {
        // A host parameter's 0..1 would divide by zero at the end of the range.
        { 1.0, 0.0, 0.0 }, { 1.0, 0.3, 0.3 }, { 1.0, 1.0, 1.0 }, { 5.0, 4.6, 4.6 },
        // From the band's upper edge on, the mapping holds and stays inside the range.
        { 5.5, 5.5, 5.0 }, { 20.0, 20.0, 20.0 }, { 20.0, 3.0, 3.0 * 20.0 / 19.0 },
    };

    auto knob = slider("zero-snap-knob");
    for (const auto& c : cases)
    {
        knob->setRange(0.0, c.maximum, 0.0);
        const double snapped = knob->snapValue(c.proposed, juce::Slider::absoluteDrag);
        EXPECT_TRUE(std::isfinite(snapped));
        EXPECT_DOUBLE_EQ(snapped, c.snapped) << c.maximum << " " << c.proposed;
    }
}

TEST_F(SliderKinds, AFaderWhoseInsetsLeaveNoTrackKeepsItsValueWhereADragProposesNoNumber)
{
    // Each fader's track has no length, at its top or at its bottom edge. A drag onto the
    // track's one row divides zero by zero; anywhere else it goes to an end of the range.
    const struct
    {
        const char* xml;
        float trackRow;
    } cases[] = {
        { "<sequence-fader inset1=\"100\" width=\"20\" height=\"100\"/>", 0.0f },
        { "<sequence-fader inset2=\"100\" width=\"20\" height=\"100\"/>", 100.0f },
        { "<sequence-fader width=\"20\" height=\"100\" inset2=\"60\" inset1=\"40\"/>", 60.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.xml);
        auto n = node(c.xml);
        SliderBasedWidget fader(&assets, n, nullptr, nullptr, "fader");
        // Without a display the popup needs a parent to show in.
        juce::Component panel;
        panel.setSize(200, 200);
        panel.addAndMakeVisible(fader);
        fader.setPopupDisplayEnabled(true, true, &panel, 2000);
        fader.setValue(3.0, juce::dontSendNotification);

        Mouse mouse(fader);
        mouse.down({ 10.0f, c.trackRow });
        ASSERT_EQ(fader.getValue(), 3.0);
        mouse.dragTo({ 10.0f, c.trackRow + 30.0f }); // below the track: the range's start
        ASSERT_EQ(fader.getValue(), 0.0);
        mouse.dragTo({ 10.0f, c.trackRow });
        ASSERT_EQ(fader.getValue(), 0.0);
        mouse.dragTo({ 10.0f, c.trackRow - 30.0f }); // above it: the range's end
        ASSERT_EQ(fader.getValue(), 10.0);
        mouse.up({ 10.0f, c.trackRow - 30.0f });
        ASSERT_EQ(fader.getValue(), 10.0);

        pump(); // a slider holding NaN would never let this return
    }
}

TEST_F(SliderKinds, EveryKindKeepsItsValueWhenTheSnapPathIsOfferedNoNumber)
{
    using Drag = juce::Slider::DragMode;
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double infinity = std::numeric_limits<double>::infinity();

    for (const auto* kind : everySliderKind)
    {
        SCOPED_TRACE(kind);
        auto s = slider(kind);
        const double current = juce::String(kind) == "pitch-wheel" ? 0.25 : 7.0;
        s->setValue(current, juce::dontSendNotification);

        for (const double proposed : { nan, infinity, -infinity })
            for (const auto mode : { Drag::absoluteDrag, Drag::velocityDrag, Drag::notDragging })
                EXPECT_EQ(s->snapValue(proposed, mode), current) << proposed << " " << mode;
    }
}

TEST_F(SliderKinds, TheTrackIsLaidOutTheSameWhateverTheOrderOfSizeAndInsets)
{
    // Height 100 with the track from row 10 down to row 80.
    const char* const orders[] = {
        R"(width="40" height="100" inset2="10" inset1="20")",
        R"(inset2="10" inset1="20" width="40" height="100")",
        R"(inset1="20" width="40" inset2="10" height="100")",
        R"(height="100" inset2="10" width="40" inset1="20")",
    };

    // Where the track puts the range's ends, and where the buttons of an up-down button sit.
    const auto layoutOf = [](SliderBasedWidget& s) {
        std::vector<std::string> layout;
        if (s.isVertical())
            layout.push_back("range from " + std::to_string(s.getPositionOfValue(s.getMinimum())) + " to "
                             + std::to_string(s.getPositionOfValue(s.getMaximum())));
        for (auto* child : s.getChildren())
            layout.push_back("button at " + child->getBounds().toString().toStdString());
        return layout;
    };

    for (const auto* kind : { "sequence-fader", "up-down-button" })
    {
        SCOPED_TRACE(kind);
        std::vector<std::vector<std::string>> layouts;
        for (const auto* order : orders)
        {
            SCOPED_TRACE(order);
            auto n = node((juce::String("<") + kind + " " + order + "/>").toRawUTF8());
            SliderBasedWidget s(&assets, n, nullptr, nullptr, kind);
            layouts.push_back(layoutOf(s));
            EXPECT_EQ(layouts.back(), layouts.front());

            // A later change of either inset lays it out again.
            for (const auto& inset : { IDs::Inset1, IDs::Inset2 })
            {
                const auto before = n[inset];
                n.setProperty(inset, "30", nullptr);
                EXPECT_NE(layoutOf(s), layouts.front()) << inset.toString();
                n.setProperty(inset, before, nullptr);
                EXPECT_EQ(layoutOf(s), layouts.front()) << inset.toString();
            }
        }
        ASSERT_FALSE(layouts.front().empty());
    }

    // The fader's range ends, top to bottom, on the track's first and last rows.
    auto n = node((juce::String("<sequence-fader ") + orders[1] + "/>").toRawUTF8());
    SliderBasedWidget fader(&assets, n, nullptr, nullptr, "fader");
    EXPECT_EQ(fader.getPositionOfValue(10.0), 10.0f);
    EXPECT_EQ(fader.getPositionOfValue(0.0), 80.0f);
}

TEST_F(SliderKinds, APitchWheelSpringsBackWhenLetGoAndItsListenersHearOfItLater)
{
    auto wheel = slider("pitch-wheel");
    auto knob = slider("analog-knob");
    pump(); // the wheel's own initial value is announced asynchronously

    ValueChanges heard;
    wheel->addListener(&heard);
    wheel->setValue(0.9, juce::dontSendNotification);
    knob->setValue(0.9, juce::dontSendNotification);

    wheel->stoppedDragging();
    knob->stoppedDragging();
    EXPECT_EQ(wheel->getValue(), 0.5);
    EXPECT_EQ(knob->getValue(), 0.9);
    EXPECT_EQ(heard.heard, 0);

    pump();
    EXPECT_EQ(heard.heard, 1);
    wheel->removeListener(&heard);
}

TEST_F(SliderKinds, ModifierKeysGoOnToTheParent)
{
    struct Parent : juce::Component
    {
        void modifierKeysChanged(const juce::ModifierKeys& keys) override { heard.push_back(keys.getRawFlags()); }
        std::vector<int> heard;
    } parent;
    auto knob = slider("analog-knob");
    parent.addChildComponent(*knob);

    knob->modifierKeysChanged(juce::ModifierKeys(juce::ModifierKeys::shiftModifier));
    ASSERT_EQ(parent.heard.size(), 1u);
    EXPECT_EQ(parent.heard[0], juce::ModifierKeys::shiftModifier);

    parent.removeChildComponent(knob.get());
    knob->modifierKeysChanged(juce::ModifierKeys(juce::ModifierKeys::altModifier));
    EXPECT_EQ(parent.heard.size(), 1u);
}

TEST_F(SliderKinds, ACableOriginIsASquareCentredOnItsPoint)
{
    constexpr int bound = EditorLimits::maxWidgetCoordinate;
    const struct
    {
        const char* xml;
        juce::Rectangle<int> bounds;
    } cases[] = {
        { "<cable-origin x=\"100\" y=\"77\"/>", { 52, 29, 96, 96 } },
        { "<cable-origin y=\"77\" x=\"100\"/>", { 52, 29, 96, 96 } },
        { "<cable-origin x=\"140.5\"/>", { 92, -48, 96, 96 } },
        { "<cable-origin x=\"100\" y=\"77\" width=\"10\" height=\"12\"/>", { 52, 29, 10, 12 } },
        // The centre is bounded as any position is, and its own size as any size.
        { "<cable-origin x=\"2147483647\" y=\"-2147483648\"/>", { bound - 48, -bound - 48, 96, 96 } },
        { "<cable-origin x=\"-99999999999\" y=\"8193\"/>", { -bound - 48, bound - 48, 96, 96 } },
        { "<cable-origin x=\"2147483647\" width=\"2147483647\" height=\"-2147483648\"/>",
          { bound - 48, -48, bound, 0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.xml);
        auto n = node(c.xml);
        CableOrigin origin(&assets, n, nullptr, nullptr, "origin");
        EXPECT_EQ(origin.getBounds(), c.bounds);
        EXPECT_GE(origin.getRight(), origin.getX());
        EXPECT_GE(origin.getBottom(), origin.getY());
    }

    auto n = node("<cable-origin x=\"100\" y=\"77\"/>");
    CableOrigin origin(&assets, n, nullptr, nullptr, "origin");
    n.setProperty(IDs::X, "200", nullptr);
    EXPECT_EQ(origin.getBounds(), juce::Rectangle<int>(152, 29, 96, 96));
    n.setProperty(IDs::Y, "-2147483648", nullptr);
    EXPECT_EQ(origin.getBounds(), juce::Rectangle<int>(152, -bound - 48, 96, 96));
    n.setProperty(IDs::Width, "9000000", nullptr); // with the node's height: none, so 0
    EXPECT_EQ(origin.getBounds(), juce::Rectangle<int>(152, -bound - 48, bound, 0));
}

namespace
{
// The painted pixels' bounds, and whether every one of them is the given colour.
struct Ink
{
    juce::Rectangle<int> bounds;
    bool onlyIn = true;
};

Ink inkOf(const juce::Image& image, juce::Colour colour)
{
    Ink ink;
    juce::RectangleList<int> covered;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (const auto pixel = image.getPixelAt(x, y); pixel.getAlpha() > 0)
            {
                covered.addWithoutMerging({ x, y, 1, 1 });
                ink.onlyIn = ink.onlyIn && pixel.withAlpha(1.0f) == colour;
            }
    ink.bounds = covered.getBounds();
    return ink;
}
} // namespace

TEST_F(SliderKinds, AValueDisplayPaintsOnlyItsValueCentredInTheContextsColour)
{
    // Text finds its typeface through the desktop default: the editor's, with its typeface
    // script, reading the one font the script picks here from this test's own folder.
    strips.folder.write("RobotoRegular.ttf", juce::MemoryBlock(BinaryData::RobotoRegular_ttf,
                                                               static_cast<size_t>(BinaryData::RobotoRegular_ttfSize)));
    ControllerLookAndFeel editorLook(&assets);
    editorLook.runLuaCode(TypefaceScript::text());
    AsDesktopDefault scope(editorLook);
    addStrip("display.png", 8, 8, 1);

    auto display = slider("value-display");
    display->state.setProperty(IDs::Src, "display.png", nullptr);
    display->setSize(120, 40);

    const auto paint = [&](double value) {
        display->setValue(value, juce::dontSendNotification);
        juce::Image image(juce::Image::ARGB, 120, 40, true);
        juce::Graphics g(image);
        g.setColour(juce::Colours::blue);
        display->paintEntireComponent(g, false);
        return image;
    };

    const auto seven = paint(7.25);
    const auto ink = inkOf(seven, juce::Colours::blue);
    ASSERT_FALSE(ink.bounds.isEmpty());
    EXPECT_TRUE(ink.onlyIn); // text only: no strip, no other colour
    EXPECT_NEAR(ink.bounds.getCentreX(), 60, 2);
    EXPECT_NEAR(ink.bounds.getCentreY(), 20, 4);
    EXPECT_GT(ink.bounds.getWidth(), 40); // "7.2500000" at the context's default size

    const auto one = paint(1.0);
    bool differs = false;
    for (int y = 0; y < 40 && ! differs; ++y)
        for (int x = 0; x < 120 && ! differs; ++x)
            differs = one.getPixelAt(x, y) != seven.getPixelAt(x, y);
    EXPECT_TRUE(differs); // the text follows the value

    // Too narrow for the text: shortened, still centred and inside.
    display->setSize(30, 40);
    juce::Image narrow(juce::Image::ARGB, 60, 40, true);
    {
        juce::Graphics g(narrow);
        g.setColour(juce::Colours::blue);
        display->paintEntireComponent(g, false);
    }
    const auto shortened = inkOf(narrow, juce::Colours::blue);
    ASSERT_FALSE(shortened.bounds.isEmpty());
    EXPECT_LE(shortened.bounds.getRight(), 30);
    EXPECT_NEAR(shortened.bounds.getCentreX(), 15, 3);
}
