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

TEST_F(ParameterFixture, TheHostSeesTheFourParametersThenTheBypassInOrder)
{
    // A plug-in that takes MIDI also gets the wrapper's MIDI controller stand-ins, which are
    // not automatable; everything else is ours.
    juce::StringArray names;
    for (auto* p : instance->getParameters())
        if (!p->getName(1024).startsWith("MIDI CC ") || p->isAutomatable())
            names.add(p->getName(1024));

    auto expected = korvaneParameterNames();
    expected.add("Bypass");
    EXPECT_EQ(names.joinIntoString("|"), expected.joinIntoString("|"));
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
