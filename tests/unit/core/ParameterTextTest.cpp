/*
 * Checks the display texts that parameters produce for a normalised value, for each ui-type:
 * percent and linear ranges, missing or unknown types, and nonlinear types whose text comes from
 * running the script held in the document. The tests compare exact strings, so they pin down
 * truncation toward zero, number formatting, how junk min and max attributes are read, and that
 * texts are never shortened to the requested length. The script tests also cover failing scripts,
 * which must print an error line and show "0", and calls from several threads, which must never
 * mix up results.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include "CoreTestSupport.h"
#include "OutputCount.h"

using coretest::Device;
using coretest::documentWithProperties;
using coretest::parameter;

namespace
{
// One expected text: the parameter id, the normalised value passed to getText and the exact string
// it must return.
struct TextCase
{
    const char* id;
    float normalised;
    const char* text;
};

// Requests up to 1024 characters, so the length limit never hides a difference, and the failure
// message names the id and the value.
void expectTexts(Motherboard& board, const std::vector<TextCase>& cases)
{
    for (const auto& c : cases)
        EXPECT_EQ(parameter(board, c.id).getText(c.normalised, 1024), c.text) << c.id << " at " << c.normalised;
}
} // namespace

TEST(ParameterText, ShippedTexts)
{
    auto board = coretest::makeShippedBoard();
    // The texts are cut, not rounded: 0.555 on dry_wet shows 55% and 0.009 shows 0%.
    expectTexts(*board, {
                            { "dac_prescaler", 0.0f, "1" },
                            { "dac_prescaler", 0.29f, "9" },
                            { "dac_prescaler", 0.5f, "16" },
                            { "dac_prescaler", 1.0f, "32" },
                            { "dry_wet", 0.009f, "0%" },
                            { "dry_wet", 0.29f, "29%" },
                            { "dry_wet", 0.5f, "50%" },
                            { "dry_wet", 0.555f, "55%" },
                            { "dry_wet", 1.0f, "100%" },
                        });
}

TEST(ParameterText, RangedTextsWithAndWithoutSteps)
{
    // Each node tests one range rule: steps with percent, the default range, a range across zero,
    // a reversed range, very large maxima, and min or max attributes that are not plain numbers.
    Device device(documentWithProperties(R"(
        <number name="steps11" steps="11"><ui-type type="percent"/></number>
        <number name="linear_default"><ui-type type="linear"/></number>
        <number name="symmetric"><ui-type type="linear" min="-10" max="10"/></number>
        <number name="inverted"><ui-type type="percent" min="100" max="0"/></number>
        <number name="million"><ui-type type="linear" min="0" max="2000000"/></number>
        <number name="large"><ui-type type="linear" min="0" max="123456"/></number>
        <number name="junk_min"><ui-type type="linear" min="abc" max="10"/></number>
        <number name="junk_max"><ui-type type="linear" min="5" max="x"/></number>
        <number name="exponent"><ui-type type="linear" min="0" max="1e2"/></number>
        <number name="prefix"><ui-type type="linear" min="2abc" max="4.5 apples"/></number>)"));

    expectTexts(*device, {
                             { "steps11", 0.0f, "0%" },
                             { "steps11", 0.3f, "30%" },   // the integer value 3
                             { "steps11", 1.0f, "100%" },  // the integer value 10
                             { "linear_default", 0.5f, "50" },
                             { "linear_default", 1.0f, "100" },
                             { "symmetric", 0.0f, "-10" },
                             { "symmetric", 0.25f, "-5" },
                             { "symmetric", 0.49f, "0" }, // -0.2 cut toward zero, no sign
                             { "symmetric", 0.51f, "0" },
                             { "symmetric", 1.0f, "10" },
                             { "inverted", 0.25f, "75%" },
                             { "million", 0.5f, "1e+06" },
                             { "large", 1.0f, "123456" },
                             { "junk_min", 0.5f, "5" },
                             { "junk_max", 0.0f, "5" },
                             { "junk_max", 1.0f, "0" },
                             { "exponent", 0.5f, "50" },
                             { "prefix", 1.0f, "4" },
                         });
}

TEST(ParameterText, OtherOrMissingTypesShowNothing)
{
    Device device(documentWithProperties(R"(
        <number name="no_ui_type"/>
        <number name="empty_type"><ui-type min="0" max="10"/></number>
        <number name="capital"><ui-type type="Percent"/></number>
        <number name="selector_float"><ui-type type="selector"><ui-text value="a"/></ui-type></number>
        <number name="int_no_ui" steps="4"/>
        <boolean name="plain"/>)"));
    // Every listed id, including a selector on a float and a capitalised "Percent", must show an
    // empty text at each of the three values.
    for (const char* id : { "no_ui_type", "empty_type", "capital", "selector_float", "int_no_ui", "plain" })
        for (float v : { 0.0f, 0.5f, 1.0f })
            EXPECT_EQ(parameter(*device, id).getText(v, 1024), "") << id << " at " << v;
}

TEST(ParameterText, TextsAreNeverShortened)
{
    auto board = coretest::makeShippedBoard();
    // The maximum lengths of 2 and 3 are ignored, and the full texts come back.
    EXPECT_EQ(parameter(*board, "dry_wet").getText(1.0f, 2), "100%");
    EXPECT_EQ(parameter(*board, "output_filtering").getText(1.0f, 3), "Crystal Clear");
}

TEST(ParameterText, NonlinearTextsRunTheDocumentsScript)
{
    Device device(documentWithProperties(R"(
        <number name="double"><ui-type type="nonlinear" data-to-gui="function(x) return x * 2 end"/></number>
        <number name="identity_steps" steps="5"><ui-type type="nonlinear" data-to-gui="function(x) return x end"/></number>
        <number name="numeric_string"><ui-type type="nonlinear" data-to-gui="function(x) return '7.9' end"/></number>
        <number name="word"><ui-type type="nonlinear" data-to-gui="function(x) return 'seven' end"/></number>
        <number name="table"><ui-type type="nonlinear" data-to-gui="function(x) return {} end"/></number>
        <number name="nothing"><ui-type type="nonlinear" data-to-gui="function(x) end"/></number>
        <number name="negative"><ui-type type="nonlinear" data-to-gui="function(x) return -x * 10 end"/></number>
        <boolean name="plain"><ui-type type="nonlinear" data-to-gui="function(x) return x + 40 end"/></boolean>)"));

    // The script's result is cut toward zero: 0.25 doubled is 0.5 and shows "0". A numeric string
    // result is read as a number, so '7.9' gives 7. A word, a table or no result all give 0. For
    // negative, -5.5 shows "-5".
    expectTexts(*device, {
                             { "double", 0.5f, "1" },
                             { "double", 1.0f, "2" },
                             { "double", 0.25f, "0" },
                             { "identity_steps", 0.75f, "3" }, // the script gets the integer 3, not 0.75
                             { "identity_steps", 1.0f, "4" },
                             { "numeric_string", 0.0f, "7" },
                             { "word", 0.5f, "0" },
                             { "table", 0.5f, "0" },
                             { "nothing", 0.5f, "0" },
                             { "negative", 0.55f, "-5" },
                             { "plain", 1.0f, "41" },
                             { "plain", 0.0f, "40" },
                             { "double", 1.0f, "2" }, // the global follows the property asked for
                         });
}

TEST(ParameterText, FailingNonlinearScriptsShowZeroWithAnErrorLine)
{
    Device device(documentWithProperties(R"(
        <number name="works"><ui-type type="nonlinear" data-to-gui="function(x) return 5 end"/></number>
        <number name="raises"><ui-type type="nonlinear" data-to-gui="function(x) error('boom') end"/></number>
        <number name="not_function"><ui-type type="nonlinear" data-to-gui="42"/></number>
        <number name="syntax"><ui-type type="nonlinear" data-to-gui="function(x) return"/></number>
        <number name="missing"><ui-type type="nonlinear"/></number>)"));

    // Covers a script that raises, a value that is not a function, a syntax error and a missing
    // data-to-gui attribute.
    for (const char* id : { "raises", "not_function", "syntax", "missing" })
    {
        // A working property first, so a failing one cannot show that property's result.
        EXPECT_EQ(parameter(*device, "works").getText(0.5f, 100), "5");
        // stdout is captured around the single failing call, so the error line counted belongs to
        // that call.
        testing::internal::CaptureStdout();
        const auto text = parameter(*device, id).getText(0.5f, 100);
        const auto output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(text, "0") << id;
        EXPECT_GE(testsupport::errorLines(output), 1) << id << ": " << output;
    }

    // The state survives many failures.
    testing::internal::CaptureStdout();
    // A thousand failing calls must give exactly one error line each, and the working script must
    // still answer afterwards.
    for (int i = 0; i < 1000; ++i)
        (void) parameter(*device, "raises").getText(0.5f, 100);
    const auto output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(testsupport::errorLines(output), 1000);
    EXPECT_EQ(parameter(*device, "works").getText(0.5f, 100), "5");
}

TEST(ParameterText, NonlinearTextsFromSeveralThreadsNeverMix)
{
    Device device(documentWithProperties(R"(
        <number name="double"><ui-type type="nonlinear" data-to-gui="function(x) return x * 2 end"/></number>
        <number name="plus_hundred"><ui-type type="nonlinear" data-to-gui="function(x) return x + 100 end"/></number>)"));
    auto& doubled = parameter(*device, "double");
    auto& shifted = parameter(*device, "plus_hundred");
    // The expected texts are fixed single-threaded first, so a wrong text later can only come from
    // concurrent calls.
    ASSERT_EQ(doubled.getText(1.0f, 100), "2");
    ASSERT_EQ(shifted.getText(1.0f, 100), "101");

    std::atomic<int> wrong { 0 };
    std::vector<std::thread> threads;
    // Four threads make 300 calls each. The parity of i + t alternates which parameter each thread
    // asks for, so different scripts run at the same moment.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 300; ++i)
            {
                if ((i + t) % 2 == 0)
                    wrong += doubled.getText(1.0f, 100) != "2";
                else
                    wrong += shifted.getText(1.0f, 100) != "101";
            }
        });
    for (auto& thread : threads)
        thread.join();
    // Every mismatch from any thread adds to one atomic counter, which must stay at zero.
    EXPECT_EQ(wrong.load(), 0);
}
