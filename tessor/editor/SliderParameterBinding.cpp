/*
 * Binds a slider to a host parameter through a juce::ParameterAttachment. The parameter's changes
 * arrive in showValue, which moves the slider, and the slider's listener callbacks carry user
 * moves and drag gestures back into the parameter. The `showing` flag is set only while showValue
 * moves the slider, so that move is not written back.
 */
#include "SliderParameterBinding.h"

#include <cmath>
#include <stdexcept>

namespace
{
// Throws std::invalid_argument instead of answering null, so the delegating constructor never
// binds to a missing parameter.
juce::RangedAudioParameter& parameterOf(juce::AudioProcessorValueTreeState& store, const juce::String& id)
{
    if (auto* parameter = store.getParameter(id))
        return *parameter;
    throw std::invalid_argument("no parameter " + id.toStdString());
}

// The parameter's range for the slider, its ends movable as a slider moves them.
juce::NormalisableRange<double> sliderRangeOf(const juce::RangedAudioParameter& parameter)
{
    // Each lambda below holds its own copy of this range, hence `mutable`. Every call overwrites
    // start and end with the ones the slider passes, so a slider that moves its ends still
    // converts with the parameter's skew and snapping.
    juce::NormalisableRange<float> range = parameter.getNormalisableRange();
    auto within = [range](double start, double end) mutable -> juce::NormalisableRange<float>& {
        range.start = static_cast<float>(start);
        range.end = static_cast<float>(end);
        return range;
    };
    juce::NormalisableRange<double> result {
        static_cast<double>(range.start), static_cast<double>(range.end),
        [within](double start, double end, double proportion) mutable {
            return static_cast<double>(within(start, end).convertFrom0to1(static_cast<float>(proportion)));
        },
        [within](double start, double end, double value) mutable {
            return static_cast<double>(within(start, end).convertTo0to1(static_cast<float>(value)));
        },
        [within](double start, double end, double value) mutable {
            return static_cast<double>(within(start, end).snapToLegalValue(static_cast<float>(value)));
        }
    };
    result.interval = range.interval;
    result.skew = range.skew;
    result.symmetricSkew = range.symmetricSkew;
    return result;
}
} // namespace

SliderParameterBinding::SliderParameterBinding(juce::AudioProcessorValueTreeState& store,
                                               const juce::String& parameterId, juce::Slider& boundSlider)
    : SliderParameterBinding(parameterOf(store, parameterId), boundSlider, store.undoManager)
{
}

SliderParameterBinding::SliderParameterBinding(juce::RangedAudioParameter& parameter, juce::Slider& boundSlider,
                                               juce::UndoManager* undoManager)
    : slider(boundSlider), attachment(parameter, [this](float value) { showValue(value); }, undoManager)
{
    slider.valueFromTextFunction = [&parameter](const juce::String& text) {
        return static_cast<double>(parameter.convertFrom0to1(parameter.getValueForText(text)));
    };
    slider.textFromValueFunction = [&parameter](double value) {
        return parameter.getText(parameter.convertTo0to1(static_cast<float>(value)), 0);
    };
    slider.setDoubleClickReturnValue(true, parameter.convertFrom0to1(parameter.getDefaultValue()));
    slider.setNormalisableRange(sliderRangeOf(parameter));

    // Sends the parameter's current value through showValue, and valueChanged runs the slider's
    // own handler once. The listener is added last, so neither step reaches sliderValueChanged.
    attachment.sendInitialUpdate();
    slider.valueChanged();
    slider.addListener(this);
}

SliderParameterBinding::~SliderParameterBinding()
{
    slider.removeListener(this);
}

void SliderParameterBinding::showValue(float value)
{
    if (!std::isfinite(value))
        return;
    const juce::ScopedValueSetter<bool> moving(showing, true);
    slider.setValue(value, juce::sendNotificationSync);
}

void SliderParameterBinding::sliderValueChanged(juce::Slider*)
{
    // Only user moves reach the parameter. Without this check, a move that showValue caused would
    // be written back as a new gesture.
    if (!showing)
        attachment.setValueAsPartOfGesture(static_cast<float>(slider.getValue()));
}
