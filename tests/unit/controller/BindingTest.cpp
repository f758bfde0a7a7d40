#include "ControllerFixture.h"

#include <thread>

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
