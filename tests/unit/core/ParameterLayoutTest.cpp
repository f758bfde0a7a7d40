/*
 * Checks how the processor turns the document's number and boolean properties into host
 * parameters: which parameter kind each one becomes, and its range, default, name and display
 * texts, and the order of the parameter list. Each test builds a processor from the shipped
 * document or, through a Device, from a document holding the given property XML, and then looks
 * its parameters up by id. The helper as() narrows a found parameter to the kind the test expects,
 * so a property that became another kind fails the test instead of being read wrongly. Text and
 * default queries go through host().
 */
#include <gtest/gtest.h>
#include "CoreTestSupport.h"
#include "IDs.h"

using coretest::Device;
using coretest::documentWithProperties;
using coretest::host;
using coretest::parameter;

namespace
{
// Looks the parameter up by id and casts it to Kind; a parameter of another kind throws, which
// gtest reports as a failure of the running test.
template <typename Kind>
Kind& as(Motherboard& board, const juce::String& id)
{
    auto* p = dynamic_cast<Kind*>(&parameter(board, id));
    if (p == nullptr)
        throw std::runtime_error(("parameter of another kind: " + id).toStdString());
    return *p;
}

// Collects the paramID of every parameter in getParameters() order, so comparing against a list
// checks both the set of ids and their order.
juce::StringArray idsOf(juce::AudioProcessor& processor)
{
    juce::StringArray ids;
    for (auto* p : processor.getParameters())
        ids.add(dynamic_cast<juce::AudioProcessorParameterWithID*>(p)->paramID);
    return ids;
}

// One property node for each case the layout must decide. The group and rt-owner nodes must yield
// no parameter, and the remaining eleven must keep document order.
const juce::String decisionTable = R"(
  <number name="float" default="0.25" ui-name="Float"><ui-type type="linear" min="10" max="20"/></number>
  <group name="not_a_parameter" default="1"/>
  <number name="int" steps="5" default="2" ui-name="Int"><ui-type type="linear"/></number>
  <number name="int_no_ui" steps="3" default="1"/>
  <number name="choice" steps="2" default="1" ui-name="Choice">
    <ui-type type="selector"><ui-text value="A"/><units/><ui-text/><ui-text value="C"/></ui-type>
  </number>
  <boolean name="sel_true" default="true" ui-name="Selector On"><ui-type type="selector"><ui-text value="Off"/><ui-text value="On"/></ui-type></boolean>
  <boolean name="sel_True" default="True"><ui-type type="selector"><ui-text value="Off"/><ui-text value="On"/></ui-type></boolean>
  <boolean name="sel_1" default="1"><ui-type type="selector"><ui-text value="Off"/><ui-text value="On"/></ui-type></boolean>
  <boolean name="plain" default="true" ui-name="Plain"/>
  <boolean name="plain_linear"><ui-type type="linear" min="0" max="1"/></boolean>
  <boolean name="Selector_case"><ui-type type="Selector"><ui-text value="x"/><ui-text value="y"/></ui-type></boolean>
  <number name="no_default"/>
  <rt-owner name="nested"/>)";
} // namespace

// The shipped document yields exactly four parameters, in this order, with the kinds, names and
// texts checked below.
TEST(ParameterLayout, ShippedParameters)
{
    auto board = coretest::makeShippedBoard();
    EXPECT_EQ(idsOf(*board), juce::StringArray({ "output_filtering", "dac_prescaler", "mono", "dry_wet" }));

    auto& filtering = as<juce::AudioParameterBool>(*board, "output_filtering");
    EXPECT_EQ(filtering.getName(100), "Output Filtering");
    EXPECT_FALSE(filtering.get());
    EXPECT_EQ(host(filtering).getText(0.0f, 100), "Legacy");
    EXPECT_EQ(host(filtering).getText(1.0f, 100), "Crystal Clear");
    // Text lookup matches case exactly: "crystal clear" matches neither text and falls back to 0.
    EXPECT_EQ(host(filtering).getValueForText("Crystal Clear"), 1.0f);
    EXPECT_EQ(host(filtering).getValueForText("Legacy"), 0.0f);
    EXPECT_EQ(host(filtering).getValueForText("crystal clear"), 0.0f);

    auto& prescaler = as<juce::AudioParameterFloat>(*board, "dac_prescaler");
    EXPECT_EQ(prescaler.getName(100), "DAC Prescaler");
    EXPECT_EQ(prescaler.getNormalisableRange().start, 0.0f);
    EXPECT_EQ(prescaler.getNormalisableRange().end, 1.0f);
    EXPECT_EQ(prescaler.getNormalisableRange().interval, 0.0f);
    // A default of 0 still shows "1", so the prescaler's text maps 0..1 onto a range that does not
    // start at zero.
    EXPECT_EQ(host(prescaler).getDefaultValue(), 0.0f);
    EXPECT_EQ(prescaler.getCurrentValueAsText(), "1");

    auto& mono = as<juce::AudioParameterBool>(*board, "mono");
    EXPECT_EQ(mono.getName(100), "Mono");
    EXPECT_EQ(host(mono).getDefaultValue(), 0.0f);
    EXPECT_EQ(host(mono).getText(0.0f, 100), "Off");
    EXPECT_EQ(host(mono).getText(1.0f, 100), "On");

    auto& dryWet = as<juce::AudioParameterFloat>(*board, "dry_wet");
    EXPECT_EQ(dryWet.getName(100), "Dry/Wet");
    EXPECT_EQ(host(dryWet).getDefaultValue(), 1.0f);
    EXPECT_EQ(dryWet.get(), 1.0f);
    EXPECT_EQ(dryWet.getCurrentValueAsText(), "100%");

    // No parameter carries a unit label or a category other than generic.
    for (auto* p : board->getParameters())
    {
        EXPECT_EQ(p->getLabel(), "");
        EXPECT_EQ(p->getCategory(), juce::AudioProcessorParameter::genericParameter);
    }
    // The raw value store agrees with each parameter's default from construction, before any host
    // write.
    EXPECT_EQ(board->parameters.getRawParameterValue("dry_wet")->load(), 1.0f);
    EXPECT_EQ(board->parameters.getRawParameterValue("output_filtering")->load(), 0.0f);
}

TEST(ParameterLayout, DecisionTableInDocumentOrderWithoutGaps)
{
    // The ids skip not_a_parameter and nested and leave no gap for them.
    Device device(documentWithProperties(decisionTable));
    EXPECT_EQ(idsOf(*device), juce::StringArray({ "float", "int", "int_no_ui", "choice", "sel_true", "sel_True",
                                                  "sel_1", "plain", "plain_linear", "Selector_case", "no_default" }));

    auto& f = as<juce::AudioParameterFloat>(*device, "float");
    EXPECT_EQ(f.getName(100), "Float");
    // A ui-type min and max of 10..20 does not change the stored range. Only the display texts use
    // them.
    EXPECT_EQ(f.getNormalisableRange().start, 0.0f);
    EXPECT_EQ(f.getNormalisableRange().end, 1.0f);
    EXPECT_EQ(f.getNormalisableRange().skew, 1.0f);
    EXPECT_FALSE(f.getNormalisableRange().symmetricSkew);
    EXPECT_EQ(host(f).getDefaultValue(), 0.25f) << "the default is the 0..1 value, whatever min and max say";
    EXPECT_EQ(device->parameters.getRawParameterValue("float")->load(), 0.25f);

    auto& i = as<juce::AudioParameterInt>(*device, "int");
    // steps="5" gives the integer range 0..4, and the default 2 is read as an integer, not as a
    // 0..1 value.
    EXPECT_EQ(i.getRange(), juce::Range<int>(0, 4));
    EXPECT_EQ(i.get(), 2);
    // The raw value of an integer parameter is the integer itself, here 2, not its normalised 0.5.
    EXPECT_EQ(device->parameters.getRawParameterValue("int")->load(), 2.0f);
    EXPECT_EQ(as<juce::AudioParameterInt>(*device, "int_no_ui").getRange(), juce::Range<int>(0, 2));

    auto& c = as<juce::AudioParameterChoice>(*device, "choice");
    // The choices come from ui-text children only, and the units node adds none. With three
    // choices, 1.0 maps to the last one, "C".
    EXPECT_EQ(c.choices, juce::StringArray({ "A", "", "C" })) << "steps do not count; ui-text without value is empty";
    EXPECT_EQ(c.getIndex(), 1);
    EXPECT_EQ(host(c).getText(0.0f, 100), "A");
    EXPECT_EQ(host(c).getText(1.0f, 100), "C");
    EXPECT_EQ(device->parameters.getRawParameterValue("choice")->load(), 1.0f);

    // Only the exact lowercase default "true" turns a boolean on. "True" and "1" both leave it
    // off.
    EXPECT_TRUE(as<juce::AudioParameterBool>(*device, "sel_true").get());
    EXPECT_FALSE(as<juce::AudioParameterBool>(*device, "sel_True").get());
    EXPECT_FALSE(as<juce::AudioParameterBool>(*device, "sel_1").get());
    EXPECT_EQ(device->parameters.getRawParameterValue("sel_true")->load(), 1.0f);
    EXPECT_EQ(device->parameters.getRawParameterValue("sel_True")->load(), 0.0f);

    auto& plain = as<juce::AudioParameterBool>(*device, "plain");
    EXPECT_TRUE(plain.get());
    // A boolean whose ui-type is linear shows its value as "0" or "1".
    EXPECT_EQ(host(plain).getText(1.0f, 100), "") << "a plain boolean without ui-type shows nothing";
    auto& plainLinear = as<juce::AudioParameterBool>(*device, "plain_linear");
    EXPECT_EQ(host(plainLinear).getText(1.0f, 100), "1");
    EXPECT_EQ(host(plainLinear).getText(0.0f, 100), "0");

    // "Selector" with a capital S is no selector: a plain boolean whose texts are empty.
    EXPECT_EQ(host(as<juce::AudioParameterBool>(*device, "Selector_case")).getText(1.0f, 100), "");

    auto& noDefault = as<juce::AudioParameterFloat>(*device, "no_default");
    // A number with no default starts at 0, and with no ui-name it has an empty name.
    EXPECT_EQ(host(noDefault).getDefaultValue(), 0.0f);
    EXPECT_EQ(noDefault.getName(100), "");
}

TEST(ParameterLayout, StepsWithSelectorMakeAChoiceWhateverTheCount)
{
    // Every steps value here, including "0" and the non-numeric "x", still gives a three-way
    // choice, because the count of ui-text nodes decides it.
    for (const char* steps : { "3", "2", "17", "0", "x" })
    {
        Device device(documentWithProperties(juce::String("<number name=\"c\" default=\"2\" steps=\"") + steps
                                             + "\"><ui-type type=\"selector\"><ui-text value=\"One\"/>"
                                               "<ui-text value=\"Two\"/><ui-text value=\"Three\"/></ui-type></number>"));
        auto& c = as<juce::AudioParameterChoice>(*device, "c");
        EXPECT_EQ(c.choices, juce::StringArray({ "One", "Two", "Three" })) << steps;
        EXPECT_EQ(c.getCurrentChoiceName(), "Three") << steps;
        // "Two" is index 1 of 0..2, so it normalises to 1/2 = 0.5.
        EXPECT_EQ(host(c).getValueForText("Two"), 0.5f) << steps;
    }
}

TEST(ParameterLayout, StepsWithoutSelectorMakeAnIntegerRange)
{
    Device device(documentWithProperties(R"(<number name="n" steps="5" default="3"><ui-type type="linear"/></number>)"));
    auto& n = as<juce::AudioParameterInt>(*device, "n");
    EXPECT_EQ(n.getRange(), juce::Range<int>(0, 4));
    EXPECT_EQ(n.get(), 3);
    // Each integer 0..4 survives a round trip through its 0..1 value, and the raw value store
    // holds the same integer.
    for (int k = 0; k <= 4; ++k)
    {
        n.setValueNotifyingHost(n.convertTo0to1((float) k));
        EXPECT_EQ(n.get(), k);
        EXPECT_EQ(device->parameters.getRawParameterValue("n")->load(), (float) k);
    }
}

TEST(ParameterLayout, SelectorBooleanWithOneChoice)
{
    Device device(documentWithProperties(
        R"(<boolean name="b" default="false"><ui-type type="selector"><ui-text value="A"/></ui-type></boolean>)"));
    auto& b = as<juce::AudioParameterBool>(*device, "b");
    // With a single text, off shows "A" and on shows nothing. Reading an empty text back gives on.
    EXPECT_EQ(host(b).getText(0.0f, 100), "A");
    EXPECT_EQ(host(b).getText(1.0f, 100), "");
    EXPECT_EQ(host(b).getValueForText(""), 1.0f);
    EXPECT_EQ(host(b).getValueForText("A"), 0.0f);
}

TEST(ParameterLayout, SelectorBooleanWithoutChoicesShowsNothing)
{
    Device device(documentWithProperties(R"(<boolean name="b" default="true"><ui-type type="selector"/></boolean>)"));
    auto& b = as<juce::AudioParameterBool>(*device, "b");
    EXPECT_TRUE(b.get());
    EXPECT_EQ(host(b).getText(0.0f, 100), "");
    EXPECT_EQ(host(b).getText(1.0f, 100), "");
    // Both states show "". Reading "" back gives on, and an unmatched text like "on" gives off.
    EXPECT_EQ(host(b).getValueForText(""), 1.0f);
    EXPECT_EQ(host(b).getValueForText("on"), 0.0f);
}

TEST(ParameterLayout, TextsFollowTheDocumentNodeAtEachRequest)
{
    Device device(documentWithProperties(R"(<number name="n"><ui-type type="linear" min="0" max="10"/></number>)"));
    auto& n = parameter(*device, "n");
    EXPECT_EQ(host(n).getText(0.5f, 100), "5");
    // Raising max from 10 to 100 in the live document tree moves the text at 0.5 from "5" to "50"
    // without a rebuild, so texts are not cached at construction.
    device->customPropertiesSection(IDs::DocumentOwner).getChild(0).getChildWithName(IDs::UiType).setProperty(IDs::Max, "100", nullptr);
    EXPECT_EQ(host(n).getText(0.5f, 100), "50");
}

// A host may set a two-step parameter anywhere in 0..1; it reads back the step it chose, and
// so does the processor, for the document's switches and the host's bypass alike.
TEST(ParameterLayout, TwoStepParametersReportTheirStep)
{
    auto board = coretest::makeShippedBoard();
    // The two document switches and the host's bypass are all checked with the same cases.
    std::vector<juce::AudioProcessorParameter*> switches { &coretest::parameter(*board, "output_filtering"),
                                                           &coretest::parameter(*board, "mono"),
                                                           board->getBypassParameter() };
    // Each pair is a value to set and the step it must read back as. 0.5 and above read as 1 and
    // anything lower reads as 0, so 0.4999 gives 0.
    const std::pair<float, float> cases[] = { { 0.712f, 1.0f }, { 0.5f, 1.0f }, { 0.3f, 0.0f },
                                              { 0.4999f, 0.0f }, { 1.0f, 1.0f }, { 0.0f, 0.0f } };
    for (auto* p : switches)
        for (const auto& [set, step] : cases)
        {
            SCOPED_TRACE(p->getName(100) + " set to " + juce::String(set));
            p->setValueNotifyingHost(set);
            EXPECT_EQ(p->getValue(), step);
            // The current text must match the text of the step, not of the raw value that was set.
            EXPECT_EQ(p->getCurrentValueAsText(), p->getText(step, 100));
        }
    // After 0.712 is written to mono, the raw value store holds the step 1, not 0.712.
    coretest::parameter(*board, "mono").setValueNotifyingHost(0.712f);
    EXPECT_EQ(board->parameters.getRawParameterValue("mono")->load(), 1.0f);
}
