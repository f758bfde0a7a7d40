#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Keeps a slider and a host parameter in step both ways, as JUCE's slider attachment does,
// except that a parameter value that is not a finite number never reaches the slider: JUCE's
// slider takes a NaN as a change at every update and reposts it for ever, which hangs the
// message thread. The slider then keeps what it showed.
class SliderParameterBinding : private juce::Slider::Listener
{
public:
    // The parameter of that id in the store; the store must have it.
    SliderParameterBinding(juce::AudioProcessorValueTreeState& store, const juce::String& parameterId,
                           juce::Slider& slider);
    ~SliderParameterBinding() override;
    SliderParameterBinding(const SliderParameterBinding&) = delete;
    SliderParameterBinding& operator=(const SliderParameterBinding&) = delete;

private:
    SliderParameterBinding(juce::RangedAudioParameter& parameter, juce::Slider& slider, juce::UndoManager* undoManager);

    void showValue(float value);
    void sliderValueChanged(juce::Slider*) override;
    void sliderDragStarted(juce::Slider*) override { attachment.beginGesture(); }
    void sliderDragEnded(juce::Slider*) override { attachment.endGesture(); }

    juce::Slider& slider;
    juce::ParameterAttachment attachment;
    bool showing = false; // the slider moves because the parameter did
};
