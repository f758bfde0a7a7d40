#include "KindsFixture.h"

#include "AsDesktopDefault.h"
#include "CableOrigin.h"
#include "ControllerLookAndFeel.h"
#include "IDs.h"
#include "PluginProcessor.h"
#include "SliderBasedWidget.h"

#include <cmath>
#include <limits>
#include <memory>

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
    constexpr int intMax = std::numeric_limits<int>::max(), intMin = std::numeric_limits<int>::min();
    const struct
    {
        const char* xml;
        juce::Rectangle<int> bounds;
    } cases[] = {
        { "<cable-origin x=\"100\" y=\"77\"/>", { 52, 29, 96, 96 } },
        { "<cable-origin y=\"77\" x=\"100\"/>", { 52, 29, 96, 96 } },
        { "<cable-origin x=\"140.5\"/>", { 92, -48, 96, 96 } },
        { "<cable-origin x=\"100\" y=\"77\" width=\"10\" height=\"12\"/>", { 52, 29, 10, 12 } },
        // At the ends of the int range the square stays where its edges can be represented.
        { "<cable-origin x=\"2147483647\" y=\"-2147483648\"/>", { intMax - 96, intMin, 96, 96 } },
        { "<cable-origin x=\"-2147483600\" y=\"2147483600\"/>", { intMin, intMax - 96, 96, 96 } },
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
    // Text finds its typeface through the desktop default: the editor's, with the embedded fonts.
    ControllerLookAndFeel editorLook(&KorvaneAudioProcessor::assetsManager);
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
