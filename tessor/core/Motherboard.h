#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "Lua.h"
#include "Machine.h"
#include "OnOffParameter.h"
#include "RealtimePropertySet.h"
#include <optional>

// Processor base: turns the machine document into buses, host parameters, real-time
// values, a state blob and an editor.
// The module's VST3 layer reaches the processor through JUCE's VST3 client extensions, to keep
// the bypass switch in the host's state next to the blob.
class Motherboard : public Machine, public juce::AudioProcessor, public Lua, public juce::VST3ClientExtensions
{
public:
    Motherboard(AssetsManager* assets, juce::String machineAssetName);
    ~Motherboard() override;

    const juce::String getName() const override;
    juce::StringArray getAlternateDisplayNames() const override;
    void prepareToPlay(double, int) override {}
    void releaseResources() override {}
    void processBlock(juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return {}; }
    void changeProgramName(int, const juce::String&) override {}
    void getStateInformation(juce::MemoryBlock& destData) override;
    void setStateInformation(const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported(const BusesLayout&) const override { return true; }

    // The host's bypass switch, owned here so that JUCE's VST3 wrapper adds none of its own:
    // for its own it would run JUCE's value-tree reader, which trusts the counts in its input,
    // over the private section it appends to the state; and this one keeps the VST3 id derived
    // from "byps" that saved automation points at. Not a machine-document parameter and in no
    // blob: the module's VST3 layer saves it in that section itself and checks the section
    // before JUCE's wrapper, which reads the section's size unchecked whoever owns the switch.
    // The wrapper calls processBlock while bypassed, so processBlock must honour it.
    juce::AudioProcessorParameter* getBypassParameter() const override { return bypass.get(); }

    // The 16-byte interface id under which JUCE's audio component hands the module's VST3
    // layer this processor (a Motherboard*, with no reference counting); no host asks for it.
    static const char processorQueryId[16];
    std::int32_t queryIAudioProcessor(const Steinberg::TUID queried, void** object) override;

    // The VST3 layer saves the switch after the blob, and before it hands a state to JUCE's
    // wrapper names the value to restore with it: the switch takes it when, and only when,
    // that state's blob is accepted, inside the wrapper's restore (so the host sees no edit).
    bool isBypassed() const noexcept { return bypass->get(); }
    void restoreBypassWithNextState(std::optional<bool> on) noexcept { bypassToRestore = on; }

    juce::AudioProcessorValueTreeState::ParameterLayout getParameterLayout();

    // The support report: identity, wrapper, host and JUCE's current displays, built anew each call.
    juce::String getSystemStats() const;

    // Display text of a float, integer or plain boolean parameter's value.
    static juce::String valueToString(Motherboard* owner, juce::ValueTree node, float value, int maximumLength);
    // The inverse for typed values, in the parameter's own terms (0..maximum); `current` is
    // returned for text that is not a number.
    static float stringToValue(Motherboard* owner, juce::ValueTree node, const juce::String& text, float current,
                               float maximum, bool isInteger);

    // The state blob's root element name: the product-id, or "machine" when that is no XML name.
    juce::String stateRootName() const;

    // Script runs in this processor's own state come from any thread that asks for a text;
    // this keeps them from overlapping. The audio thread never takes it.
    juce::CriticalSection scriptLock;

    juce::AudioProcessorValueTreeState parameters;
    RealtimePropertySet realtimeProperties;
    AssetsManager* assets = nullptr;
    bool isAudioPluginClient = true;
    juce::String manufacturer;
    juce::String version;
    juce::String productName;
    juce::String productId;

private:
    const std::unique_ptr<OnOffParameter> bypass = std::make_unique<OnOffParameter>("byps", "Bypass", false);
    std::optional<bool> bypassToRestore;

    // Loads the document before the AudioProcessor base reads the buses from it.
    static BusesProperties loadAndDeclareBuses(Machine& self, AssetsManager* assets, const juce::String& name);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Motherboard)
};
