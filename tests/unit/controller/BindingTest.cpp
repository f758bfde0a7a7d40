#include "ControllerFixture.h"
#include "HangGuard.h"

#include <cmath>
#include <limits>
#include <thread>
#include <utility>

namespace controllertest
{
namespace
{
// A host automating a parameter: the change arrives off the message thread.
void setFromAnotherThread(juce::AudioProcessorParameter& parameter, float normalised)
{
    std::thread host([&] { parameter.setValueNotifyingHost(normalised); });
    host.join();
}

TEST_F(ControllerTest, BoundWidgetsMoveTheirParametersAndFollowThem)
{
    Device device(machineDocument(fixtureControllerSection()));
    auto& editor = device.open();
    auto& prescaler = *device.board->parameters.getParameter("dac_prescaler");
    auto& mono = *device.board->parameters.getParameter("mono");
    auto* knob = widgetAt<juce::Slider>(editor, "root.prescaler");
    auto* toggle = widgetAt<juce::Button>(editor, "root.mono");
    ASSERT_NE(knob, nullptr);
    ASSERT_NE(toggle, nullptr);

    // As a drag does: the slider notifies its listeners from the message loop.
    knob->setValue(knob->getMinimum() + 0.5 * (knob->getMaximum() - knob->getMinimum()));
    toggle->triggerClick();
    pump();
    EXPECT_FLOAT_EQ(prescaler.getValue(), 0.5f);
    EXPECT_EQ(mono.getValue(), 1.0f);

    setFromAnotherThread(prescaler, 0.25f);
    setFromAnotherThread(mono, 0.0f);
    EXPECT_NE(knob->getValue(), 0.25); // not before the message loop runs
    EXPECT_TRUE(toggle->getToggleState());
    pump();
    EXPECT_DOUBLE_EQ(knob->getValue(), knob->getMinimum() + 0.25 * (knob->getMaximum() - knob->getMinimum()));
    EXPECT_FALSE(toggle->getToggleState());
}

// JUCE's slider takes a NaN as a change at every update and reposts it for ever.
TEST_F(ControllerTest, ABoundSliderKeepsWhatItShowsWhenItsParameterIsNotANumber)
{
    HangGuard guard("a NaN parameter shown by a bound slider");
    Device device(machineDocument(fixtureControllerSection()));
    auto& editor = device.open();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const auto& [path, id] : { std::pair { "root.prescaler", "dac_prescaler" }, std::pair { "root.mix", "dry_wet" } })
    {
        auto& parameter = *device.board->parameters.getParameter(id);
        auto* knob = widgetAt<juce::Slider>(editor, path);
        ASSERT_NE(knob, nullptr);
        const auto valueAt = [knob](double proportion) {
            return knob->getMinimum() + proportion * (knob->getMaximum() - knob->getMinimum());
        };
        parameter.setValueNotifyingHost(0.25f);
        pump();
        ASSERT_DOUBLE_EQ(knob->getValue(), valueAt(0.25)) << path;

        parameter.setValueNotifyingHost(nan); // on the message thread: handed on at once
        pump();
        EXPECT_DOUBLE_EQ(knob->getValue(), valueAt(0.25)) << path;
        setFromAnotherThread(parameter, nan); // from the host: on the next turn of the loop
        pump();
        EXPECT_DOUBLE_EQ(knob->getValue(), valueAt(0.25)) << path;

        // The binding goes on both ways.
        setFromAnotherThread(parameter, 0.75f);
        pump();
        EXPECT_DOUBLE_EQ(knob->getValue(), valueAt(0.75)) << path;
        knob->setValue(valueAt(0.5));
        pump();
        EXPECT_FLOAT_EQ(parameter.getValue(), 0.5f) << path;
    }
}

TEST_F(ControllerTest, AStateTreeChildOfNoParameterDoesNotTurnAMeterIntoAParameter)
{
    Device device(machineDocument(fixtureControllerSection()));
    // A restored state may carry any children; the store keeps them in its tree.
    auto state = device.board->parameters.copyState();
    state.appendChild(juce::ValueTree("PARAM", { { "id", "left_meter" }, { "value", 0.5 } }), nullptr);
    device.board->parameters.replaceState(state);
    ASSERT_TRUE(device.board->parameters.state.getChildWithProperty("id", "left_meter").isValid());

    auto& editor = device.open();
    EXPECT_EQ(editor.sliderAttachments.size(), 2);
    ASSERT_EQ(editor.meterBindings.size(), 2);
    device.board->realtimeProperties.find("left_meter")->store(0.75f);
    pump(100);
    EXPECT_EQ(widgetAt<juce::Slider>(editor, "root.left")->getValue(), 0.75);
}
} // namespace
} // namespace controllertest
