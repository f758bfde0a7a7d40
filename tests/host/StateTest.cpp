// Saving and restoring through the host: the host's state of an instance carries the VST3
// wrapper's blob, whose first part is the processor's own "VC2!" blob.
#include "HostState.h"
#include "HostedParameters.h"
#include "JucePrivateSection.h"
#include "SignalRunner.h"
#include "StateTestSupport.h"

namespace
{
// Edits the processor's XML inside a host state: takes the component state out, takes its XML
// text, applies `edit` and wraps the result back in the same blob and host state.
juce::MemoryBlock withProcessorXml(const juce::MemoryBlock& hostState,
                                   const std::function<juce::String(const juce::String&)>& edit)
{
    const auto component = testhost::componentStateOf(hostState);
    const auto xml = testhost::ProcessorBlob::xmlText(component);
    return testhost::withComponentState(hostState, testhost::ProcessorBlob::withXmlText(component, edit(xml)));
}

juce::String rootTagOf(const juce::String& xmlText)
{
    auto xml = juce::parseXML(xmlText);
    // An empty tag stands for text that does not parse, which the tests reject with isNotEmpty().
    return xml != nullptr ? xml->getTagName() : juce::String();
}

juce::String withRootTag(const juce::String& xmlText, const juce::String& tag)
{
    auto xml = juce::parseXML(xmlText);
    // Text that does not parse comes back unchanged, so the edit is then a no-op rather than a
    // different blob.
    if (xml == nullptr)
        return xmlText;
    xml->setTagName(tag);
    return xml->toString(juce::XmlElement::TextFormat().singleLine());
}

// Sets `value` on every child whose "id" attribute matches and leaves the text as it was when none
// does; the ids here are the internal ones such as "dac_prescaler", not the host-visible names.
juce::String withParameterValue(const juce::String& xmlText, const juce::String& id, const juce::String& value)
{
    auto xml = juce::parseXML(xmlText);
    if (xml == nullptr)
        return xmlText;
    for (auto* param : xml->getChildIterator())
        if (param->getStringAttribute("id") == id)
            param->setAttribute("value", value);
    return xml->toString(juce::XmlElement::TextFormat().singleLine());
}
} // namespace

TEST(HostState, TheComponentStateIsTheProcessorBlobFollowedByTheWrappersSection)
{
    const auto state = stateHolding(savedValues());
    const auto component = testhost::componentStateOf(state);
    ASSERT_GT(component.getSize(), 0u);

    const auto frame = testhost::ProcessorBlob::frameSize(component);
    ASSERT_GT(frame, 0u) << "no \"VC2!\" frame at the start";
    EXPECT_TRUE(rootTagOf(testhost::ProcessorBlob::xmlText(component)).isNotEmpty());
    ASSERT_TRUE(testhost::WrapperBlob::hasPrivateTag(component));
    // Eight zero bytes, the private data, its 64-bit size and the tag follow the frame: the
    // section JUCE's standard wrapper writes, holding the bypass switch.
    EXPECT_EQ(frame + 8 + testhost::WrapperBlob::privateSize(component) + 8 + 15, component.getSize());
    // The bytes after the frame are compared with the section built for bypass off; the size check
    // comes first so the memcmp never reads past either buffer.
    const auto expected = testsupport::jucePrivateSection(testsupport::jucePrivateBypass(false));
    ASSERT_EQ(component.getSize() - frame, expected.size());
    EXPECT_EQ(std::memcmp(static_cast<const char*>(component.getData()) + frame, expected.data(), expected.size()), 0);
}

TEST(HostState, ASavedStateRestoresEveryValueIntoAFreshInstance)
{
    const auto state = stateHolding(savedValues());
    ASSERT_GT(state.getSize(), 0u);

    auto restored = makeKorvane();
    ASSERT_NE(restored, nullptr);
    restored->setStateInformation(state.getData(), (int) state.getSize());
    EXPECT_TRUE(sameValues(readValues(*restored), savedValues())) << describe(readValues(*restored));

    // The normalised values of savedValues() as the parameters show them: 0.5 of the prescaler
    // reads "16" and 0.29 of the mix reads "29%".
    const std::map<juce::String, juce::String> texts { { "Output Filtering", "Crystal Clear" },
                                                       { "DAC Prescaler", "16" },
                                                       { "Mono", "On" },
                                                       { "Dry/Wet", "29%" } };
    for (const auto& [name, text] : texts)
        EXPECT_EQ(testhost::findParameter(*restored, name)->getCurrentValueAsText(), text) << name;

    // Saved again, the restored instance gives the same values.
    juce::MemoryBlock again;
    // A second save and restore through a third instance shows that what a restore produced saves
    // again to the same values.
    restored->getStateInformation(again);
    auto third = makeKorvane();
    ASSERT_NE(third, nullptr);
    third->setStateInformation(again.getData(), (int) again.getSize());
    EXPECT_TRUE(sameValues(readValues(*third), savedValues())) << describe(readValues(*third));
}

TEST(HostState, ABlobNamingAnotherProductLeavesTheValuesUntouched)
{
    const auto state = stateHolding(savedValues());
    const auto ownTag = rootTagOf(testhost::ProcessorBlob::xmlText(testhost::componentStateOf(state)));
    ASSERT_TRUE(ownTag.isNotEmpty());

    // Every entry differs from savedValues(), so a foreign blob that was wrongly accepted would
    // show in the comparison.
    const ParameterValues before { { "Output Filtering", 0.0f },
                                   { "DAC Prescaler", 1.0f },
                                   { "Mono", 0.0f },
                                   { "Dry/Wet", 0.75f } };
    // An unrelated name, this product's own tag with one letter added, and one more name; the rest
    // of the blob is left as saved.
    for (const auto& otherProduct : juce::StringArray { "someOtherProduct", ownTag + "X", "machine" })
    {
        SCOPED_TRACE(otherProduct.toStdString());
        const auto foreign = withProcessorXml(state, [&](auto& xml) { return withRootTag(xml, otherProduct); });
        auto instance = makeKorvane();
        ASSERT_NE(instance, nullptr);
        // The values are set before the restore, so a refused blob is seen as one that leaves them
        // in place.
        applyValues(*instance, before);
        instance->setStateInformation(foreign.getData(), (int) foreign.getSize());
        EXPECT_TRUE(sameValues(readValues(*instance), before)) << describe(readValues(*instance));
    }

    // The same surgery naming this product, in other letter case, is accepted: the refusal
    // above comes from the name alone.
    const auto ownInCapitals = withProcessorXml(state, [&](auto& xml) { return withRootTag(xml, ownTag.toUpperCase()); });
    auto instance = makeKorvane();
    ASSERT_NE(instance, nullptr);
    applyValues(*instance, before);
    instance->setStateInformation(ownInCapitals.getData(), (int) ownInCapitals.getSize());
    EXPECT_TRUE(sameValues(readValues(*instance), savedValues())) << describe(readValues(*instance));
}

TEST(HostState, NonFiniteSavedValuesNeverReachAParameterOrTheAudio)
{
    const auto state = stateHolding(savedValues());
    // Three of the four entries are made non-finite; "Output Filtering" keeps its saved value 1.0,
    // checked after the restore.
    const auto poisoned = withProcessorXml(state, [](auto& xml) {
        auto text = withParameterValue(xml, "dac_prescaler", "nan");
        text = withParameterValue(text, "dry_wet", "inf");
        return withParameterValue(text, "mono", "-inf");
    });
    // Proves the edit reached the blob: a quoted "nan" is there only if the id matched.
    ASSERT_TRUE(testhost::ProcessorBlob::xmlText(testhost::componentStateOf(poisoned)).contains("\"nan\""));

    auto instance = makeKorvane();
    ASSERT_NE(instance, nullptr);
    instance->setStateInformation(poisoned.getData(), (int) poisoned.getSize());

    const auto values = readValues(*instance);
    // All four parameters must still be found, so none was lost while the state was read.
    ASSERT_EQ(values.size(), 4u);
    for (const auto& [name, value] : values)
    {
        EXPECT_TRUE(std::isfinite(value)) << name;
        EXPECT_GE(value, 0.0f) << name;
        EXPECT_LE(value, 1.0f) << name;
    }
    // The finite entry of the same blob still lands.
    EXPECT_FLOAT_EQ(values.at("Output Filtering"), 1.0f);

    // Noise played through the restored instance in 512-sample blocks; every output sample of
    // every channel must be finite.
    const auto output = testhost::runSignal(*instance, testhost::makeNoise(2, 4096, 0.5f, 3), 512);
    for (int ch = 0; ch < output.getNumChannels(); ++ch)
        for (int i = 0; i < output.getNumSamples(); ++i)
            ASSERT_TRUE(std::isfinite(output.getSample(ch, i))) << "channel " << ch << " sample " << i;
}
