/*
 * Checks how parameters turn typed text into normalised values. It covers the shipped board's
 * dac_prescaler and dry_wet, plus devices built from property XML with integer, boolean and
 * nonlinear ui-types. Most cases go through the helper `type`, which acts like a host: parse the
 * text, set the value, read it back. The result is compared with getText, getCurrentValueAsText or
 * the raw value stored in `parameters`. The shared `junk` texts are expected to leave each
 * parameter where it was. Each test builds its own board or device, so no test sees another's
 * value.
 */
#include <gtest/gtest.h>
#include "CoreTestSupport.h"

using coretest::Device;
using coretest::documentWithProperties;
using coretest::parameter;

namespace
{
// What a host does with a typed value: asks for its normalised value and sets it.
float type(juce::RangedAudioParameter& p, const juce::String& text)
{
    // getValueForText gives a normalised 0..1 value; for text that is no number the tests expect
    // the current value back, so the set below changes nothing.
    const float value = p.getValueForText(text);
    p.setValueNotifyingHost(value);
    // Reads back what the parameter holds after the set rather than returning the parsed number,
    // so any snapping done on set shows up.
    return p.getValue();
}

// Texts that are no number: empty, blanks, letters, trailing letters, an inner space, a lone
// percent sign, non-finite words, an exponent too large for a double, and a doubled sign.
const std::vector<juce::String> junk { "", "   ", "abc", "16abc", "1 6", "%", "nan", "inf", "-inf", "1e999", "--1" };
} // namespace

// The prescaler shows 1 to 32; each integer typed must read back as the same text, with a
// normalised value inside [0, 1].
TEST(TypedValue, EveryPrescalerStepReadsAsTyped)
{
    auto board = coretest::makeShippedBoard();
    auto& prescaler = parameter(*board, "dac_prescaler");
    for (int k = 1; k <= 32; ++k)
    {
        const float value = type(prescaler, juce::String(k));
        EXPECT_EQ(prescaler.getText(value, 100), juce::String(k)) << "typed " << k << ", value " << value;
        EXPECT_EQ(prescaler.getCurrentValueAsText(), juce::String(k));
        EXPECT_GE(value, 0.0f);
        EXPECT_LE(value, 1.0f);
    }
    EXPECT_EQ(prescaler.getText(type(prescaler, "16"), 100), "16");
    // Surrounding blanks are ignored and the fraction is dropped, not rounded: " 16.9 " reads back
    // as 16, not 17.
    EXPECT_EQ(prescaler.getText(type(prescaler, " 16.9 "), 100), "16");
}

TEST(TypedValue, EveryDryWetPercentReadsAsTyped)
{
    auto board = coretest::makeShippedBoard();
    auto& dryWet = parameter(*board, "dry_wet");
    for (int k = 0; k <= 100; ++k)
    {
        const float value = type(dryWet, juce::String(k) + "%");
        EXPECT_EQ(dryWet.getText(value, 100), juce::String(k) + "%") << "typed " << k;
        // The same number without the percent sign parses to the same shown text.
        EXPECT_EQ(dryWet.getText(dryWet.getValueForText(juce::String(k)), 100), juce::String(k) + "%");
    }
}

TEST(TypedValue, DryWetAcceptsNumbersWithOrWithoutPercentSign)
{
    auto board = coretest::makeShippedBoard();
    auto& dryWet = parameter(*board, "dry_wet");
    EXPECT_FLOAT_EQ(dryWet.getValueForText("50%"), 0.5f);
    EXPECT_FLOAT_EQ(dryWet.getValueForText("50"), 0.5f);
    EXPECT_FLOAT_EQ(dryWet.getValueForText(" 50 % "), 0.5f);
    // 25.5 gives 0.255, the percent divided by 100, with no snapping to whole percents.
    EXPECT_FLOAT_EQ(dryWet.getValueForText("25.5"), 0.255f);
    EXPECT_FLOAT_EQ(dryWet.getValueForText("+75"), 0.75f);
    EXPECT_EQ(dryWet.getValueForText("100%"), 1.0f);
    EXPECT_EQ(dryWet.getValueForText("0"), 0.0f);

    type(dryWet, "50%");
    // The raw stored value is 0.5 as well, so dry_wet's raw range is 0..1, the same as the
    // normalised one.
    EXPECT_FLOAT_EQ(board->parameters.getRawParameterValue("dry_wet")->load(), 0.5f);
}

TEST(TypedValue, ValuesBeyondTheRangeClamp)
{
    auto board = coretest::makeShippedBoard();
    auto& dryWet = parameter(*board, "dry_wet");
    auto& prescaler = parameter(*board, "dac_prescaler");
    // 150% and -20 fall outside 0..100 and clamp to the ends rather than being rejected.
    EXPECT_EQ(dryWet.getValueForText("150%"), 1.0f);
    EXPECT_EQ(dryWet.getValueForText("-20"), 0.0f);
    // 1e30 is finite, so it clamps to 1; 1e999 in `junk` overflows and counts as no number.
    EXPECT_EQ(dryWet.getValueForText("1e30"), 1.0f);
    EXPECT_EQ(prescaler.getValueForText("40"), 1.0f);
    EXPECT_EQ(prescaler.getValueForText("0"), 0.0f);
    // The prescaler's lowest shown value is 1, so both 0 and -3 clamp to normalised 0.
    EXPECT_EQ(prescaler.getValueForText("-3"), 0.0f);
}

TEST(TypedValue, TextThatIsNoNumberLeavesTheParameterWhereItIs)
{
    auto board = coretest::makeShippedBoard();
    for (const char* id : { "dry_wet", "dac_prescaler" })
    {
        auto& p = parameter(*board, id);
        // Starting at 0.3 rather than at an end means a junk text that fell back to 0 or 1 would
        // be caught.
        p.setValueNotifyingHost(0.3f);
        for (const auto& text : junk)
        {
            // Exact equality: both the parse result and the value after setting must be the
            // untouched 0.3.
            EXPECT_EQ(p.getValueForText(text), 0.3f) << id << " typed '" << text << "'";
            type(p, text);
            EXPECT_EQ(p.getValue(), 0.3f) << id << " typed '" << text << "'";
        }
    }
}

TEST(TypedValue, IntegerParameters)
{
    // percent11 has raw steps 0..10 shown in 10% steps, prescale has 32 steps shown as 1..32, bare
    // has 3 steps and no ui-type, and one_step has a single step.
    Device device(documentWithProperties(R"(
        <number name="percent11" steps="11" default="5"><ui-type type="percent"/></number>
        <number name="prescale" steps="32"><ui-type type="linear" min="1" max="32"/></number>
        <number name="bare" steps="3"/>
        <number name="one_step" steps="1"><ui-type type="linear"/></number>)"));

    auto& percent = parameter(*device, "percent11");
    EXPECT_EQ(percent.getText(type(percent, "30%"), 100), "30%");
    // Raw 3, because 30% divided by 10% per step is 3.
    EXPECT_EQ(device->parameters.getRawParameterValue("percent11")->load(), 3.0f);
    EXPECT_EQ(percent.getText(type(percent, "100"), 100), "100%");
    // 38 lies between the steps 30% and 40% and is 2 away from 40, so it snaps to 40%.
    EXPECT_EQ(percent.getText(type(percent, "38"), 100), "40%") << "the nearest step";
    EXPECT_EQ(percent.getText(type(percent, "500%"), 100), "100%");
    EXPECT_EQ(percent.getText(type(percent, "-1"), 100), "0%");
    // A known value of 70% is set first so that each junk text can be seen to keep it.
    type(percent, "70");
    for (const auto& text : junk)
        EXPECT_EQ(percent.getText(type(percent, text), 100), "70%") << "typed '" << text << "'";

    auto& prescale = parameter(*device, "prescale");
    for (int k = 1; k <= 32; ++k)
        EXPECT_EQ(prescale.getText(type(prescale, juce::String(k)), 100), juce::String(k));

    // Without a ui-type nothing is shown: a typed number is the integer itself.
    auto& bare = parameter(*device, "bare");
    // With no ui-type the typed number is the raw step itself; 2 is the top of 0..2.
    type(bare, "2");
    EXPECT_EQ(device->parameters.getRawParameterValue("bare")->load(), 2.0f);
    type(bare, "9");
    // 9 is beyond 0..2 and clamps to the top, which is also where the previous line left the
    // value.
    EXPECT_EQ(device->parameters.getRawParameterValue("bare")->load(), 2.0f);
    type(bare, "0.6");
    // 0.6 goes to the nearest step, 1; unlike the prescaler's 16.9, it is not truncated.
    EXPECT_EQ(device->parameters.getRawParameterValue("bare")->load(), 1.0f);

    auto& oneStep = parameter(*device, "one_step");
    type(oneStep, "1");
    EXPECT_EQ(device->parameters.getRawParameterValue("one_step")->load(), 1.0f);
}

TEST(TypedValue, PlainBooleans)
{
    // Three booleans: one with no ui-type, one linear over 0..1 and one shown as a percent.
    Device device(documentWithProperties(R"(
        <boolean name="bare"/>
        <boolean name="linear"><ui-type type="linear" min="0" max="1"/></boolean>
        <boolean name="percent"><ui-type type="percent"/></boolean>)"));

    for (const char* id : { "bare", "linear", "percent" })
    {
        auto& b = parameter(*device, id);
        // Word forms are matched ignoring case and surrounding blanks.
        for (const char* on : { "on", "ON", " yes ", "True" })
            EXPECT_EQ(b.getValueForText(on), 1.0f) << id << " typed '" << on << "'";
        for (const char* off : { "off", "Off", "no", "false", "0" })
            EXPECT_EQ(b.getValueForText(off), 0.0f) << id << " typed '" << off << "'";
        // Junk is checked from both states, so a parse that fell back to either end would fail in
        // one of them.
        for (float current : { 0.0f, 1.0f })
        {
            b.setValueNotifyingHost(current);
            for (const auto& text : junk)
                EXPECT_EQ(b.getValueForText(text), current) << id << " typed '" << text << "'";
        }
    }
    // Numbers are read as the texts show them: the nearest shown value wins.
    EXPECT_EQ(parameter(*device, "bare").getValueForText("1"), 1.0f);
    EXPECT_EQ(parameter(*device, "linear").getValueForText("1"), 1.0f);
    // The percent boolean shows 0% and 100%, so "1" means 1% and "60" means 60%; each goes to the
    // nearer of the two.
    EXPECT_EQ(parameter(*device, "percent").getValueForText("1"), 0.0f) << "1% is nearer to 0% than to 100%";
    EXPECT_EQ(parameter(*device, "percent").getValueForText("60"), 1.0f);
    EXPECT_EQ(parameter(*device, "percent").getValueForText("100%"), 1.0f);
    EXPECT_EQ(parameter(*device, "percent").getValueForText("0%"), 0.0f);
    // The bare boolean shows 0 and 1, so 0.7 is nearer 1 and 0.2 is nearer 0.
    EXPECT_EQ(parameter(*device, "bare").getValueForText("0.7"), 1.0f);
    EXPECT_EQ(parameter(*device, "bare").getValueForText("0.2"), 0.0f);
}

TEST(TypedValue, NonlinearValuesAreFoundBySearch)
{
    // Each data-to-gui function maps a stored value to the shown one, so a typed value has to be
    // inverted by searching; double shows 0..2, square shows 0..1000, steps shows ten times its
    // raw step.
    Device device(documentWithProperties(R"(
        <number name="double"><ui-type type="nonlinear" data-to-gui="function(x) return x * 2 end"/></number>
        <number name="square"><ui-type type="nonlinear" data-to-gui="function(x) return 1000 * x * x end"/></number>
        <number name="steps" steps="5"><ui-type type="nonlinear" data-to-gui="function(x) return 10 * x end"/></number>)"));

    auto& doubled = parameter(*device, "double");
    EXPECT_EQ(doubled.getText(type(doubled, "1"), 100), "1");
    // The search is approximate, hence the tolerance: 1 = 2 × 0.5.
    EXPECT_NEAR(doubled.getValue(), 0.5f, 1.0e-4f);
    EXPECT_EQ(doubled.getText(type(doubled, "2"), 100), "2");
    EXPECT_EQ(doubled.getValue(), 1.0f);
    EXPECT_EQ(doubled.getText(type(doubled, "0"), 100), "0");
    // 7 is beyond the largest shown value, 2, so the search settles at the top end.
    EXPECT_EQ(doubled.getText(type(doubled, "7"), 100), "2") << "beyond the range: the nearest end";

    auto& square = parameter(*device, "square");
    for (int shown : { 0, 10, 250, 640, 999, 1000 })
        EXPECT_EQ(square.getText(type(square, juce::String(shown)), 100), juce::String(shown)) << shown;

    auto& steps = parameter(*device, "steps");
    EXPECT_EQ(steps.getText(type(steps, "30"), 100), "30");
    // With steps the function is given the raw step: 30 is found at raw 3, since 10 × 3 = 30.
    EXPECT_EQ(device->parameters.getRawParameterValue("steps")->load(), 3.0f);

    type(square, "640");
    // Junk must keep exactly the value the search found, not a nearby one.
    const float before = square.getValue();
    for (const auto& text : junk)
        EXPECT_EQ(square.getValueForText(text), before) << "typed '" << text << "'";
}
