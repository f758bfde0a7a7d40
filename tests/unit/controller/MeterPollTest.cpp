/*
 * Checks that numbers stored in the board's realtime properties reach the editor's sliders only
 * once the message loop is pumped. Each value is clamped to its slider's range, and it is left
 * alone when it is unchanged or not finite. A slider bound to a parameter is never moved by these
 * values. The fixture builds a device from the fixture document, opens its editor and looks the
 * sliders up by widget path.
 */
#include "ControllerFixture.h"

#include <atomic>
#include <limits>

namespace controllertest
{
namespace
{
class MeterPoll : public ControllerTest
{
protected:
    std::atomic<float>& meter(const char* name) { return *device.board->realtimeProperties.find(name); }

    // Members are initialised in declaration order, so the device must come before the editor it
    // opens, and the editor before the sliders found in it.
    Device device { machineDocument(fixtureControllerSection()) };
    Controller& editor = device.open();
    juce::Slider& left = *widgetAt<juce::Slider>(editor, "root.left");
    juce::Slider& right = *widgetAt<juce::Slider>(editor, "root.right");
};

class ChangeCounter : public juce::Slider::Listener
{
public:
    void sliderValueChanged(juce::Slider*) override { ++changes; }
    int changes = 0;
};

TEST_F(MeterPoll, MeterValuesReachTheirSlidersOnceTheLoopRuns)
{
    meter("left_meter").store(0.5f);
    meter("right_meter").store(0.25f);
    meter("dry_wet").store(0.75f);
    const auto mixBefore = widgetAt<juce::Slider>(editor, "root.mix")->getValue();
    // Nothing has been applied yet: storing alone does not move a slider.
    EXPECT_EQ(left.getValue(), 0.0);

    pump(100);
    EXPECT_EQ(left.getValue(), 0.5);
    EXPECT_EQ(right.getValue(), 0.25);
    EXPECT_EQ(widgetAt<juce::Slider>(editor, "root.mix")->getValue(), mixBefore); // bound to the parameter

    meter("left_meter").store(1.5f); // the slider keeps to its range
    pump(100);
    EXPECT_EQ(left.getValue(), 1.0);
}

TEST_F(MeterPoll, AnUnchangedValueDoesNotSetItsSliderAgain)
{
    ChangeCounter counter;
    left.addListener(&counter);
    meter("left_meter").store(0.5f);
    pump(100);
    // The first poll after the store changes the slider exactly once.
    ASSERT_EQ(counter.changes, 1);

    pump(150); // several more ticks with the same value
    EXPECT_EQ(counter.changes, 1);
    left.removeListener(&counter);
}

TEST_F(MeterPoll, NonFiniteValuesAreSkipped)
{
    meter("left_meter").store(0.5f);
    pump(100);
    for (const float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity() })
    {
        meter("left_meter").store(bad);
        pump(100);
        EXPECT_EQ(left.getValue(), 0.5) << bad;
    }
    meter("left_meter").store(0.125f);
    pump(100);
    EXPECT_EQ(left.getValue(), 0.125);
}
} // namespace
} // namespace controllertest
