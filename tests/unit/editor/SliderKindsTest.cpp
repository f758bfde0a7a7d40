#include "KindsFixture.h"

#include "CableOrigin.h"
#include "IDs.h"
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
