/*
 * Tests that malformed or extreme values in a machine document still give parameters whose
 * normalised values are finite and within 0 to 1. The values covered are step counts, defaults,
 * range bounds, short choice lists, duplicate or empty names, and product ids. Saving and
 * restoring state must also keep working. Each test builds a Device from documentWithProperties,
 * reaches parameters through the host interface, and checks text conversion, raw store values and
 * the root tag of the saved state.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "CoreTestSupport.h"

using coretest::Device;
using coretest::documentWithProperties;
using coretest::makeBlob;
using coretest::host;
using coretest::parameter;
using coretest::restore;

namespace
{
// Copies the board's current state into a byte vector, which restore can replay and rootOf can
// inspect.
std::vector<char> saved(Motherboard& board)
{
    juce::MemoryBlock block;
    board.getStateInformation(block);
    return coretest::toBytes(block);
}

std::string rootOf(const std::vector<char>& blob)
{
    // Skips the 8-byte header (four magic bytes, then four length bytes, as makeBlob writes them)
    // and drops the trailing zero byte; for a 20-byte blob, the 11 bytes from offset 8 are parsed.
    const auto xml = juce::parseXML(juce::String::fromUTF8(blob.data() + 8, (int) blob.size() - 9));
    return xml == nullptr ? std::string("<none>") : xml->getTagName().toStdString();
}

void expectFiniteAndInRange(Motherboard& board, const std::string& context)
{
    for (auto* p : board.getParameters())
    {
        const float v = p->getValue();
        EXPECT_TRUE(std::isfinite(v) && v >= 0.0f && v <= 1.0f) << context << ": " << p->getName(100) << " = " << v;
        // The raw value in the parameter store is checked as well, because it is read apart from
        // the parameter's own normalised value.
        const auto id = dynamic_cast<juce::AudioProcessorParameterWithID*>(p)->paramID;
        EXPECT_TRUE(std::isfinite(board.parameters.getRawParameterValue(id)->load())) << context << ": " << id;
    }
}
} // namespace

TEST(DocumentFault, StepsOfOneOrLessShowNothingAndKeepAValidRange)
{
    // Five step counts that are one or less or not numbers, including empty text, each paired with
    // three display types, give 15 documents.
    for (const char* steps : { "1", "0", "-3", "abc", "" })
        for (const char* type : { "linear", "percent", "nonlinear" })
        {
            const auto context = std::string("steps '") + steps + "', " + type;
            Device device(documentWithProperties(juce::String("<number name=\"n\" default=\"0\" steps=\"") + steps
                                                 + "\"><ui-type type=\"" + type
                                                 + "\" data-to-gui=\"function(x) return x end\"/></number>"));
            auto* p = dynamic_cast<juce::AudioParameterInt*>(&parameter(*device, "n"));
            ASSERT_NE(p, nullptr) << context;
            // Whatever steps says, the range must keep its start below its end.
            EXPECT_LT(p->getRange().getStart(), p->getRange().getEnd()) << context;
            for (float v : { 0.0f, 0.5f, 1.0f })
                EXPECT_EQ(host(*p).getText(v, 100), "") << context;
            for (const char* typed : { "0", "1", "50%", "-7", "abc" })
            {
                // Typed percentages, negatives and non-numbers must all still map into 0 to 1.
                const float value = host(*p).getValueForText(typed);
                EXPECT_TRUE(std::isfinite(value) && value >= 0.0f && value <= 1.0f) << context << " typed " << typed;
            }
            expectFiniteAndInRange(*device, context);
        }
}

TEST(DocumentFault, ExtremeStepCountsStayWithinWhatARangeHolds)
{
    // The counts sit at the int32 limits: the most negative must collapse to the smallest range,
    // and the largest must be capped.
    Device device(documentWithProperties(R"(
        <number name="most_negative" steps="-2147483648"><ui-type type="linear"/></number>
        <number name="huge_linear" steps="2147483647"><ui-type type="linear" min="0" max="10"/></number>
        <number name="huge_script" steps="2147483647"><ui-type type="nonlinear" data-to-gui="function(x) return x end"/></number>)"));

    auto& negative = dynamic_cast<juce::AudioParameterInt&>(parameter(*device, "most_negative"));
    EXPECT_EQ(negative.getRange(), juce::Range<int>(0, 1));

    for (const char* id : { "huge_linear", "huge_script" })
    {
        auto& p = dynamic_cast<juce::AudioParameterInt&>(parameter(*device, id));
        // The cap (1 << 24) - 1 is 16777215, so the range holds 2^24 integers, the most
        // consecutive integers a float represents exactly.
        EXPECT_EQ(p.getRange(), juce::Range<int>(0, (1 << 24) - 1)) << id;
        // 1e12 lies far past the cap and -3 lies below zero; both must still normalise into 0 to
        // 1.
        for (const char* typed : { "0", "5", "1e12", "-3" })
        {
            const float value = host(p).getValueForText(typed);
            EXPECT_TRUE(std::isfinite(value) && value >= 0.0f && value <= 1.0f) << id << " typed " << typed;
        }
        EXPECT_EQ(host(p).getText(host(p).getValueForText("0"), 100), "0") << id;
    }
    // 4096 must round-trip through text unchanged, so the capped range still resolves single
    // integers in the script-driven case.
    EXPECT_EQ(host(parameter(*device, "huge_script")).getText(host(parameter(*device, "huge_script")).getValueForText("4096"), 100),
              "4096");
}

TEST(DocumentFault, SelectorNumberWithFewerThanTwoChoicesIsPadded)
{
    Device device(documentWithProperties(R"(
        <number name="none" steps="3"><ui-type type="selector"/></number>
        <number name="one" steps="3" default="1"><ui-type type="selector"><ui-text value="Only"/></ui-type></number>)"));
    auto& none = dynamic_cast<juce::AudioParameterChoice&>(parameter(*device, "none"));
    // With no ui-text the list is padded to two empty entries; with one ui-text, an empty entry is
    // added after it.
    EXPECT_EQ(none.choices, juce::StringArray({ "", "" }));
    auto& one = dynamic_cast<juce::AudioParameterChoice&>(parameter(*device, "one"));
    EXPECT_EQ(one.choices, juce::StringArray({ "Only", "" }));
    // default 1 indexes the padded list, so it selects the padding entry rather than Only.
    EXPECT_EQ(one.getIndex(), 1);
    EXPECT_EQ(host(one).getText(0.0f, 100), "Only");
    // Only is the first of two choices, so it maps to normalised 0.
    EXPECT_EQ(host(one).getValueForText("Only"), 0.0f);
    expectFiniteAndInRange(*device, "padded choices");
}

TEST(DocumentFault, DefaultsOutsideTheRangeAreClampedIntoIt)
{
    Device device(documentWithProperties(R"(
        <number name="choice" steps="2" default="7"><ui-type type="selector"><ui-text value="A"/><ui-text value="B"/></ui-type></number>
        <number name="int" steps="4" default="-2"><ui-type type="linear"/></number>
        <number name="float_high" default="3"/>
        <number name="float_nan" default="nan"/>
        <number name="float_inf" default="-inf"/>)"));

    auto& choice = dynamic_cast<juce::AudioParameterChoice&>(parameter(*device, "choice"));
    // Default 7 lies past the last index of two choices and clamps to index 1, B. Likewise -2
    // clamps to the int range start, 0.
    EXPECT_EQ(choice.getIndex(), 1);
    EXPECT_EQ(choice.getCurrentChoiceName(), "B");
    auto& integer = dynamic_cast<juce::AudioParameterInt&>(parameter(*device, "int"));
    EXPECT_EQ(integer.get(), 0);
    // A default of 3 clamps down to 1, while NaN and minus infinity both end at 0.
    EXPECT_EQ(dynamic_cast<juce::AudioParameterFloat&>(parameter(*device, "float_high")).get(), 1.0f);
    EXPECT_EQ(dynamic_cast<juce::AudioParameterFloat&>(parameter(*device, "float_nan")).get(), 0.0f);
    EXPECT_EQ(dynamic_cast<juce::AudioParameterFloat&>(parameter(*device, "float_inf")).get(), 0.0f);
    expectFiniteAndInRange(*device, "defaults");
    for (const char* id : { "choice", "int", "float_high", "float_nan" })
        EXPECT_EQ(device->parameters.getRawParameterValue(id)->load(),
                  parameter(*device, id).convertFrom0to1(parameter(*device, id).getValue()))
            << id << ": the store and the parameter agree";
}

TEST(DocumentFault, NonNumericRangeBoundsNeverGiveANonFiniteValue)
{
    Device device(documentWithProperties(R"(
        <number name="nan_max"><ui-type type="linear" min="0" max="nan"/></number>
        <number name="inf_min"><ui-type type="percent" min="-inf" max="10"/></number>
        <number name="flat"><ui-type type="linear" min="5" max="5"/></number>)"));
    for (const char* id : { "nan_max", "inf_min", "flat" })
    {
        auto& p = parameter(*device, id);
        // Setting 0.4 gives flat a known value, which getValueForText returns later because every
        // position of that parameter reads 5.
        p.setValueNotifyingHost(0.4f);
        for (const char* typed : { "0", "5", "7", "100%", "-1" })
        {
            const float value = host(p).getValueForText(typed);
            EXPECT_TRUE(std::isfinite(value) && value >= 0.0f && value <= 1.0f) << id << " typed " << typed << ": " << value;
        }
        (void) host(p).getText(0.5f, 100);
    }
    EXPECT_EQ(parameter(*device, "flat").getText(0.7f, 100), "5");
    EXPECT_EQ(parameter(*device, "flat").getValueForText("5"), 0.4f) << "every value reads 5: nothing to choose";
}

TEST(DocumentFault, DuplicateAndEmptyNames)
{
    Device device(documentWithProperties(R"(
        <number name="gain" default="0.2" ui-name="First Gain"><ui-type type="percent"/></number>
        <number name="" default="0.9" ui-name="Nameless"/>
        <boolean ui-name="No Name Attribute"/>
        <boolean name="gain" default="true" ui-name="Second Gain"/>
        <number name="after" default="0.7" ui-name="After"/>)"));
    const auto& params = device->getParameters();
    // Of five properties only two become parameters: the empty name, the missing name and the
    // second gain are all dropped.
    ASSERT_EQ(params.size(), 2);
    auto* gain = dynamic_cast<juce::AudioParameterFloat*>(params[0]);
    ASSERT_NE(gain, nullptr) << "the first of two equal names wins";
    EXPECT_EQ(gain->paramID, "gain");
    EXPECT_EQ(gain->getName(100), "First Gain");
    EXPECT_FLOAT_EQ(gain->get(), 0.2f);
    // 20% shows that the percent type of the first gain was kept, not the boolean declared later
    // under the same name.
    EXPECT_EQ(gain->getCurrentValueAsText(), "20%");
    EXPECT_EQ(dynamic_cast<juce::AudioProcessorParameterWithID*>(params[1])->paramID, "after");

    Device fresh(documentWithProperties(R"(<number name="gain"/><number name="after"/>)"));
    // The fresh device declares only gain and after, so the restored values must arrive under
    // those two IDs.
    restore(*fresh, saved(*device));
    EXPECT_FLOAT_EQ(fresh->parameters.getRawParameterValue("gain")->load(), 0.2f);
    EXPECT_FLOAT_EQ(fresh->parameters.getRawParameterValue("after")->load(), 0.7f);
}

TEST(DocumentFault, DocumentWithoutProductIdSavesUnderMachine)
{
    const juce::String properties = R"(<number name="level" default="0.1"/><boolean name="on"/>)";
    const auto withoutId = juce::String(R"(<machine><motherboard><custom-properties><document-owner>)") + properties
                           + "</document-owner></custom-properties></motherboard></machine>";
    Device device(withoutId);
    EXPECT_EQ(device->productId, "");
    // With no product-id, the state root falls back to machine.
    EXPECT_EQ(device->stateRootName(), "machine");

    parameter(*device, "level").setValueNotifyingHost(0.65f);
    parameter(*device, "on").setValueNotifyingHost(1.0f);
    const auto blob = saved(*device);
    EXPECT_EQ(rootOf(blob), "machine");

    Device fresh(withoutId);
    restore(*fresh, blob);
    EXPECT_FLOAT_EQ(fresh->parameters.getRawParameterValue("level")->load(), 0.65f);
    EXPECT_EQ(fresh->parameters.getRawParameterValue("on")->load(), 1.0f);

    Device other(withoutId);
    // The root tag matches regardless of case, so MACHINE is accepted, while the unrelated root
    // korvane is ignored and leaves level at 0.4.
    restore(*other, makeBlob("<MACHINE><PARAM id=\"level\" value=\"0.4\"/></MACHINE>"));
    EXPECT_FLOAT_EQ(other->parameters.getRawParameterValue("level")->load(), 0.4f);
    restore(*other, makeBlob("<korvane><PARAM id=\"level\" value=\"0.9\"/></korvane>"));
    EXPECT_FLOAT_EQ(other->parameters.getRawParameterValue("level")->load(), 0.4f);
}

TEST(DocumentFault, ProductIdThatIsNoXmlNameSavesUnderMachine)
{
    // Each id fails as an XML name in its own way: a space, a leading digit, an ampersand once the
    // attribute is parsed, and a leading dash. All of them fall back to machine.
    for (const char* productId : { "my product", "1st", "a&amp;b", "-dash" })
    {
        Device device(documentWithProperties(R"(<number name="level" default="0.1"/>)", productId));
        EXPECT_EQ(device->stateRootName(), "machine") << productId;
        parameter(*device, "level").setValueNotifyingHost(0.8f);
        const auto blob = saved(*device);
        EXPECT_EQ(rootOf(blob), "machine") << productId;

        Device fresh(documentWithProperties(R"(<number name="level" default="0.1"/>)", productId));
        restore(*fresh, blob);
        EXPECT_FLOAT_EQ(fresh->parameters.getRawParameterValue("level")->load(), 0.8f) << productId;
    }

    // Letters followed by dots, dashes and digits form a valid name, so this id is used as the
    // root unchanged.
    Device valid(documentWithProperties(R"(<number name="level"/>)", "Good.Name-1"));
    EXPECT_EQ(valid->stateRootName(), "Good.Name-1");
    EXPECT_EQ(rootOf(saved(*valid)), "Good.Name-1");
}
