// The parameters as a host sees them through the VST3 edit controller: names, defaults,
// display texts and values typed into the host's parameter fields.
#include "HostTestSupport.h"
#include "HostedParameters.h"

namespace
{
struct ParameterFixture : ::testing::Test
{
    void SetUp() override
    {
        instance = makeKorvane();
        ASSERT_NE(instance, nullptr);
    }

    juce::AudioProcessorParameter& parameter(const juce::String& name)
    {
        auto* found = testhost::findParameter(*instance, name);
        if (found == nullptr)
            throw std::runtime_error("no parameter named " + name.toStdString());
        return *found;
    }

    std::unique_ptr<juce::AudioPluginInstance> instance;
};

struct TextCase
{
    const char* name;
    float value;
    const char* text;
};

struct TypedCase
{
    const char* name;
    const char* typed;
    const char* readsBack;
};
} // namespace

// Exactly the document's four and the bypass: no stand-ins for MIDI controllers, which the
// wrapper would add to an instance that takes MIDI. Each keeps the VST3 id JUCE derives from
// the hash of its id text (top bit cleared), which saved automation points at; the bypass
// included, which JUCE would number otherwise had it made the switch itself.
TEST_F(ParameterFixture, TheHostSeesExactlyTheFourParametersThenTheBypassWithTheirIds)
{
    const auto& parameters = instance->getParameters();
    ASSERT_EQ(parameters.size(), 5);

    const juce::StringArray ids { "output_filtering", "dac_prescaler", "mono", "dry_wet", "byps" };
    auto names = korvaneParameterNames();
    names.add("Bypass");
    for (int i = 0; i < parameters.size(); ++i)
    {
        SCOPED_TRACE(names[i].toStdString());
        EXPECT_EQ(parameters[i]->getName(1024), names[i]);
        auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*>(parameters[i]);
        ASSERT_NE(hosted, nullptr);
        EXPECT_EQ(hosted->getParameterID(), juce::String((juce::uint32) ids[i].hashCode() & 0x7fffffffu));
    }
}

TEST_F(ParameterFixture, DefaultsAndTheirTextsOnAFreshInstance)
{
    const std::vector<TextCase> defaults { { "Output Filtering", 0.0f, "Legacy" },
                                           { "DAC Prescaler", 0.0f, "1" },
                                           { "Mono", 0.0f, "Off" },
                                           { "Dry/Wet", 1.0f, "100%" } };
    for (const auto& d : defaults)
    {
        SCOPED_TRACE(d.name);
        auto& p = parameter(d.name);
        EXPECT_FLOAT_EQ(p.getDefaultValue(), d.value);
        EXPECT_FLOAT_EQ(p.getValue(), d.value);
        EXPECT_EQ(p.getCurrentValueAsText(), d.text);
    }
}

TEST_F(ParameterFixture, DisplayTextsOfValues)
{
    const std::vector<TextCase> cases { { "DAC Prescaler", 0.0f, "1" },     { "DAC Prescaler", 0.29f, "9" },
                                        { "DAC Prescaler", 0.5f, "16" },    { "DAC Prescaler", 1.0f, "32" },
                                        { "Dry/Wet", 1.0f, "100%" },        { "Dry/Wet", 0.5f, "50%" },
                                        { "Dry/Wet", 0.555f, "55%" },       { "Dry/Wet", 0.29f, "29%" },
                                        { "Dry/Wet", 0.009f, "0%" },        { "Output Filtering", 0.0f, "Legacy" },
                                        { "Output Filtering", 1.0f, "Crystal Clear" },
                                        { "Mono", 0.0f, "Off" },            { "Mono", 1.0f, "On" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.value));
        EXPECT_EQ(parameter(c.name).getText(c.value, 1024), c.text);
    }
}

TEST_F(ParameterFixture, AValueSetByTheHostReadsBackAsItsText)
{
    const std::vector<TextCase> cases { { "DAC Prescaler", 0.5f, "16" },
                                        { "Dry/Wet", 0.29f, "29%" },
                                        { "Output Filtering", 1.0f, "Crystal Clear" },
                                        { "Mono", 1.0f, "On" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto& p = parameter(c.name);
        testhost::setParameter(*instance, p, c.value);
        EXPECT_FLOAT_EQ(p.getValue(), c.value);
        EXPECT_EQ(p.getCurrentValueAsText(), c.text);
    }
}

TEST_F(ParameterFixture, TypedValuesLand)
{
    const std::vector<TypedCase> cases { { "DAC Prescaler", "16", "16" },
                                         { "DAC Prescaler", "1", "1" },
                                         { "DAC Prescaler", "32", "32" },
                                         { "DAC Prescaler", "40", "32" },
                                         { "Dry/Wet", "50%", "50%" },
                                         { "Dry/Wet", "50", "50%" },
                                         { "Dry/Wet", "0%", "0%" },
                                         { "Dry/Wet", "250%", "100%" },
                                         { "Output Filtering", "Crystal Clear", "Crystal Clear" },
                                         { "Output Filtering", "Legacy", "Legacy" },
                                         { "Mono", "On", "On" },
                                         { "Mono", "Off", "Off" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " typed " + c.typed);
        auto& p = parameter(c.name);
        const auto value = p.getValueForText(c.typed);
        ASSERT_TRUE(std::isfinite(value));
        EXPECT_EQ(p.getText(value, 1024), c.readsBack);
        testhost::setParameter(*instance, p, value);
        EXPECT_EQ(p.getCurrentValueAsText(), c.readsBack);
    }

    EXPECT_FLOAT_EQ(parameter("Dry/Wet").getValueForText("50%"), 0.5f);
    EXPECT_FLOAT_EQ(parameter("Dry/Wet").getValueForText("50"), 0.5f);
}

TEST_F(ParameterFixture, TypedJunkLeavesTheValueWhereItWas)
{
    const std::vector<TextCase> settled { { "DAC Prescaler", 0.5f, "16" }, { "Dry/Wet", 0.29f, "29%" } };
    for (const auto& s : settled)
    {
        SCOPED_TRACE(s.name);
        auto& p = parameter(s.name);
        testhost::setParameter(*instance, p, s.value);
        for (const char* junk : { "junk", "", "%" })
        {
            SCOPED_TRACE(std::string("typed \"") + junk + "\"");
            EXPECT_EQ(p.getText(p.getValueForText(junk), 1024), s.text);
        }
    }
}

// A host may set a two-step parameter anywhere in 0..1. The plug-in takes the step it chose
// and reports that step whenever the host asks it again, as after a restore; a restore of a
// saved "on" over another "on" value reads 1 too (it once read the other raw value back).
TEST_F(ParameterFixture, TwoStepParametersReadBackTheirStep)
{
    struct Case
    {
        const char* name;
        float saved;
        float before;
        float readsBack;
    };
    const Case cases[] = { { "Output Filtering", 0.712f, 0.3f, 1.0f }, { "Output Filtering", 0.712f, 0.611f, 1.0f },
                           { "Mono", 0.712f, 0.3f, 1.0f },             { "Mono", 0.3f, 0.712f, 0.0f },
                           { "Bypass", 0.712f, 0.3f, 1.0f },           { "Bypass", 0.712f, 0.611f, 1.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " saved at " + std::to_string(c.saved) + " restored over "
                     + std::to_string(c.before));
        auto& p = parameter(c.name);
        testhost::setParameter(*instance, p, c.saved);
        juce::MemoryBlock state;
        instance->getStateInformation(state);
        instance->setStateInformation(state.getData(), (int) state.getSize());
        EXPECT_EQ(p.getValue(), c.readsBack) << "asked again after the set";

        testhost::setParameter(*instance, p, c.before);
        instance->setStateInformation(state.getData(), (int) state.getSize());
        EXPECT_EQ(p.getValue(), c.readsBack) << "after the restore";
    }
}

// What the host reads right after it set a value, once the plug-in's requests have arrived: a
// two-step parameter's step, also when the step did not change (the plug-in already held
// "on" and the host sent 0.712), and any value in between for the continuous ones.
TEST_F(ParameterFixture, TheHostReadsBackTheStepOfATwoStepParameterItSetBetweenSteps)
{
    struct Case
    {
        const char* name;
        float before;
        float sent;
        float readsBack;
    };
    const Case cases[] = { { "Output Filtering", 0.0f, 0.712f, 1.0f }, { "Output Filtering", 1.0f, 0.3f, 0.0f },
                           { "Mono", 0.0f, 0.712f, 1.0f },             { "Mono", 1.0f, 0.712f, 1.0f },
                           { "Mono", 0.0f, 0.5f, 1.0f },               { "Mono", 1.0f, 0.4999f, 0.0f },
                           { "Mono", 0.0f, 0.3f, 0.0f },               { "Bypass", 0.0f, 0.712f, 1.0f },
                           { "Bypass", 1.0f, 0.3f, 0.0f },             { "DAC Prescaler", 0.0f, 0.712f, 0.712f },
                           { "Dry/Wet", 1.0f, 0.712f, 0.712f },        { "Dry/Wet", 1.0f, 0.3f, 0.3f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " set to " + std::to_string(c.sent) + " from "
                     + std::to_string(c.before));
        auto& p = parameter(c.name);
        testhost::setParameter(*instance, p, c.before);
        testhost::PluginHost::deliverPendingMessages(50);
        ASSERT_EQ(p.getValue(), c.before);

        testhost::setParameter(*instance, p, c.sent);
        testhost::PluginHost::deliverPendingMessages(50);
        EXPECT_EQ(p.getValue(), c.readsBack);
    }
}
