/*
 * Checks how Motherboard saves and restores its parameter state as a framed blob: a four-byte
 * magic, a little-endian 32-bit text length, the XML text and a closing zero byte. Most tests
 * build a shipped board, often moved off its defaults by movedBoard. They then save through
 * getStateInformation or feed bytes to coretest::restore, and compare snapshots taken before and
 * after. A refused restore must leave the parameters, the saved state tree and the real-time
 * meters exactly as they were. An accepted restore replaces the whole parameter state, clamping
 * out-of-range values and treating non-finite ones as absent.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "CoreTestSupport.h"

using coretest::makeBlob;
using coretest::parameter;
using coretest::restore;
using coretest::snapshot;

namespace
{
using Values = std::vector<std::pair<std::string, std::string>>;

// Builds state XML in the form a save writes it: the declaration, one space, the root tag, then
// one PARAM element per pair with nothing between them; ids and values are inserted unescaped, so
// callers pass only plain text, e.g. {{"mono","1"}} under "korvane" ends in <korvane><PARAM
// id="mono" value="1"/></korvane>.
std::string stateText(const std::string& root, const Values& values)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <" + root + ">";
    for (const auto& [id, value] : values)
        text += "<PARAM id=\"" + id + "\" value=\"" + value + "\"/>";
    return text + "</" + root + ">";
}

// Differs from the shipped defaults (output_filtering 0, dac_prescaler 0, mono 0, dry_wet 1) in
// all four entries, so a successful restore shows on each parameter.
const Values allFour { { "output_filtering", "1" }, { "dac_prescaler", "0.25" }, { "mono", "1" }, { "dry_wet", "0.75" } };

// A shipped processor moved away from its defaults, so that a restore to defaults shows.
std::unique_ptr<Motherboard> movedBoard()
{
    auto board = coretest::makeShippedBoard();
    // mono is left at its default here, so tests that need every parameter moved set it
    // themselves.
    parameter(*board, "output_filtering").setValueNotifyingHost(1.0f);
    parameter(*board, "dac_prescaler").setValueNotifyingHost(0.6f);
    parameter(*board, "dry_wet").setValueNotifyingHost(0.3f);
    return board;
}

std::vector<char> savedBlob(Motherboard& board)
{
    juce::MemoryBlock block;
    // The block starts with 24 bytes of filler so that a save which appended instead of replacing
    // would put that filler, not the magic, at offset 0.
    block.append("old content that must go", 24);
    board.getStateInformation(block);
    return coretest::toBytes(block);
}

float raw(Motherboard& board, const char* id)
{
    // Reads the denormalised value from the value tree state's atomic; getRawParameterValue gives
    // null for an unknown id, so only ids of real parameters may be passed.
    return board.parameters.getRawParameterValue(id)->load();
}
} // namespace

TEST(StateBlob, SavedBytesFollowTheFrame)
{
    auto board = movedBoard();
    const auto blob = savedBlob(*board);
    // Eight header bytes plus the trailing zero come to nine, so any non-empty text makes the blob
    // longer than that.
    ASSERT_GT(blob.size(), 9u);
    EXPECT_EQ(std::string(blob.data(), 4), "VC2!");
    const auto length = juce::ByteOrder::littleEndianInt(blob.data() + 4);
    // The length counts only the text: 4 magic + 4 length + text + 1 zero byte, so a 200-byte text
    // gives a 209-byte blob.
    EXPECT_EQ(length, blob.size() - 9);
    EXPECT_EQ(blob.back(), 0);

    const std::string text(blob.data() + 8, length);
    // With no zero byte and no line breaks, the text is a single line that reads the same whether
    // taken by its length or as a C string.
    EXPECT_EQ(text.find('\0'), std::string::npos);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    // rfind at position 0 is a prefix test: the declaration, exactly one space and the lower-case
    // root must come first.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <korvane>", 0), 0u) << text;

    const auto xml = juce::parseXML(juce::String::fromUTF8(text.data(), (int) text.size()));
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getTagName(), "korvane");
    std::map<juce::String, float> values;
    for (auto* param : xml->getChildWithTagNameIterator("PARAM"))
        values[param->getStringAttribute("id")] = (float) param->getDoubleAttribute("value");
    // mono appears with 0 although movedBoard never touched it, because the save lists every
    // parameter, not only moved ones.
    EXPECT_EQ(values, (std::map<juce::String, float> {
                          { "output_filtering", 1.0f }, { "dac_prescaler", 0.6f }, { "mono", 0.0f }, { "dry_wet", 0.3f } }));
    EXPECT_EQ(text.find("meter"), std::string::npos) << "real-time values are never saved";
}

TEST(StateBlob, SavingChangesNothingAndRepeats)
{
    auto board = movedBoard();
    const auto before = snapshot(*board);
    // Two saves in a row must give identical bytes and leave every parameter unchanged, so saving
    // reads the state without altering it.
    const auto first = savedBlob(*board);
    EXPECT_EQ(savedBlob(*board), first);
    coretest::expectSameValues(before, snapshot(*board), "after saving");
}

TEST(StateBlob, RestoreIntoAFreshInstanceBringsEveryValueBack)
{
    auto board = movedBoard();
    // With mono moved too, all four parameters differ from a fresh board's defaults, so each one
    // has to come across for the snapshots to match.
    parameter(*board, "mono").setValueNotifyingHost(1.0f);
    auto fresh = coretest::makeShippedBoard();
    restore(*fresh, savedBlob(*board));
    coretest::expectSameValues(snapshot(*board), snapshot(*fresh), "fresh instance");
    // The raw atomics are compared id by id as well, in addition to the snapshots.
    for (const char* id : { "output_filtering", "dac_prescaler", "mono", "dry_wet" })
        EXPECT_EQ(raw(*fresh, id), raw(*board, id)) << id;
}

TEST(StateBlob, RootMatchesTheProductIdInAnyCase)
{
    // The root tag is matched against the product id without regard to case, yet the next save
    // writes the lower-case form.
    for (const char* root : { "korvane", "KORVANE", "Korvane" })
    {
        auto board = coretest::makeShippedBoard();
        restore(*board, makeBlob(stateText(root, allFour)));
        EXPECT_EQ(raw(*board, "dry_wet"), 0.75f) << root;
        EXPECT_EQ(raw(*board, "mono"), 1.0f) << root;
        EXPECT_EQ(raw(*board, "dac_prescaler"), 0.25f) << root;
        const auto again = savedBlob(*board);
        EXPECT_NE(std::string(again.begin(), again.end()).find("?> <korvane>"), std::string::npos)
            << "saved again under the product-id";
    }
}

TEST(StateBlob, RejectedBlobsChangeNothing)
{
    const auto valid = makeBlob(stateText("korvane", allFour));
    // Overwrites the four length bytes of the valid blob, least significant first; 0x80000000
    // becomes 00 00 00 80 at offsets 4 to 7.
    auto withLength = [&](juce::uint32 length) {
        auto bytes = valid;
        for (int i = 0; i < 4; ++i)
            bytes[4 + i] = (char) (length >> (8 * i));
        return bytes;
    };
    // Covers frames too short for the header, a wrong or differently cased magic, lengths that are
    // zero, one, or huge or negative as signed 32-bit numbers, text ended early by a zero byte,
    // and well-framed text that is not this product's state; with the nine frame bytes, a length
    // of valid.size() - 20 leaves the text eleven characters short, losing the closing root tag.
    const std::vector<std::pair<std::string, std::vector<char>>> cases {
        { "empty", {} },
        { "one byte", { 'V' } },
        { "eight bytes", std::vector<char>(valid.begin(), valid.begin() + 8) },
        { "length of one byte", withLength(1) },
        { "other magic", [&] { auto b = valid; b[3] = '?'; return b; }() },
        { "lower-case magic", [&] { auto b = valid; b[0] = 'v'; return b; }() },
        { "length 0", withLength(0) },
        { "length -1", withLength(0xFFFFFFFFu) },
        { "length of the most negative", withLength(0x80000000u) },
        { "zero byte at offset 8", [&] { auto b = valid; b[8] = 0; return b; }() },
        { "text cut short by the length", withLength((juce::uint32) (valid.size() - 20)) },
        { "not XML", makeBlob("korvane dry_wet=1") },
        { "only a declaration", makeBlob("<?xml version=\"1.0\"?>") },
        { "unclosed root", makeBlob("<korvane><PARAM id=\"dry_wet\" value=\"0.1\"/>") },
        { "another product", makeBlob(stateText("otherproduct", allFour)) },
        { "product-id as prefix", makeBlob(stateText("korvane2", allFour)) },
        { "product-id in a child", makeBlob(stateText("state", { { "korvane", "1" } })) },
    };

    for (const auto& [context, bytes] : cases)
    {
        auto board = movedBoard();
        // The meter is set to a value of its own so that a restore touching the real-time
        // properties would show.
        board->realtimeProperties.find("left_meter")->store(0.5f);
        const auto before = snapshot(*board);
        // Comparing a save from before and after checks the whole saved state tree byte for byte,
        // beyond the parameter values.
        const auto savedBefore = savedBlob(*board);
        restore(*board, bytes);
        coretest::expectSameValues(before, snapshot(*board), context);
        EXPECT_EQ(savedBlob(*board), savedBefore) << context << ": the state tree is untouched";
        EXPECT_EQ(board->realtimeProperties.find("left_meter")->load(), 0.5f) << context;
    }

    auto board = movedBoard();
    const auto before = snapshot(*board);
    // These call setStateInformation directly with a null pointer and with a negative size, and
    // both must be ignored.
    board->setStateInformation(nullptr, 100);
    board->setStateInformation(valid.data(), -5);
    coretest::expectSameValues(before, snapshot(*board), "null data or negative size");
}

TEST(StateBlob, LengthBeyondTheDataIsClippedToIt)
{
    const auto text = stateText("korvane", allFour);
    // No trailing zero byte and a length far past the end: the buffer's size bounds the text.
    auto bytes = makeBlob(text, 1 << 30);
    // The length claims 2^30 bytes, but the buffer ends right after the text; the text is bounded
    // by the buffer and the full document is still read.
    bytes.pop_back();
    auto board = coretest::makeShippedBoard();
    restore(*board, bytes);
    EXPECT_EQ(raw(*board, "dry_wet"), 0.75f);

    auto withZero = coretest::makeShippedBoard();
    // Here the zero byte is kept and the length runs 50 bytes past the text; the state is still
    // accepted.
    restore(*withZero, makeBlob(text, (juce::int32) text.size() + 50));
    EXPECT_EQ(raw(*withZero, "dry_wet"), 0.75f);
}

TEST(StateBlob, BytesAfterTheLengthAreIgnored)
{
    const auto text = stateText("korvane", allFour);
    // The length covers only the state text, so the trailing "<garbage" lies outside the frame and
    // is never parsed.
    auto bytes = makeBlob(text + "<garbage", (juce::int32) text.size());
    auto board = coretest::makeShippedBoard();
    restore(*board, bytes);
    EXPECT_EQ(raw(*board, "dry_wet"), 0.75f);
}

TEST(StateBlob, AnotherProductsBlobIsIgnoredEvenWithMatchingParameters)
{
    auto board = coretest::makeShippedBoard();
    const auto before = snapshot(*board);
    // "machine" is a different root, and "KORVANE_" matches the product id only up to its extra
    // character; neither restores, even though every PARAM id is known.
    restore(*board, makeBlob(stateText("machine", allFour)));
    restore(*board, makeBlob(stateText("KORVANE_", allFour)));
    coretest::expectSameValues(before, snapshot(*board), "another product");
}

TEST(StateBlob, MetersAreNeitherSavedNorRestored)
{
    auto board = coretest::makeShippedBoard();
    board->realtimeProperties.find("left_meter")->store(0.7f);
    board->realtimeProperties.find("right_meter")->store(0.2f);
    // Entries named after the meters are no parameters: the restore neither writes them into the
    // meters nor refuses the state because of them, and dry_wet beside them is restored.
    restore(*board, makeBlob(stateText("korvane", { { "left_meter", "0.1" }, { "right_meter", "0.9" }, { "dry_wet", "0.5" } })));
    EXPECT_EQ(raw(*board, "dry_wet"), 0.5f);
    EXPECT_EQ(board->realtimeProperties.find("left_meter")->load(), 0.7f);
    EXPECT_EQ(board->realtimeProperties.find("right_meter")->load(), 0.2f);
}

TEST(StateBlob, NonFiniteValuesNeverReachAParameter)
{
    // Such an entry counts as absent: its parameter takes the default, as for a missing entry.
    for (const char* bad : { "nan", "NaN", "-nan", "inf", "-inf", "Infinity", " nan", "1e4002147483647", "-3E+99999999999" })
    {
        auto board = movedBoard();
        restore(*board, makeBlob(stateText("korvane", { { "dry_wet", bad }, { "dac_prescaler", bad }, { "mono", "1" } })));
        EXPECT_EQ(raw(*board, "mono"), 1.0f) << bad << ": the other entries are restored";
        // dry_wet goes to its default of 1 and dac_prescaler to 0 rather than keeping movedBoard's
        // 0.3 and 0.6, so a non-finite entry is treated as absent, not skipped.
        EXPECT_EQ(raw(*board, "dry_wet"), 1.0f) << bad;
        EXPECT_EQ(raw(*board, "dac_prescaler"), 0.0f) << bad;
        // getValue is the normalised value of each parameter, which must be finite for every one
        // of them.
        for (auto* p : board->getParameters())
            EXPECT_TRUE(std::isfinite(p->getValue())) << bad;

        // What the next save holds agrees with what the parameters hold.
        auto fresh = movedBoard();
        restore(*fresh, savedBlob(*board));
        coretest::expectSameValues(snapshot(*board), snapshot(*fresh), bad);
    }
}

TEST(StateBlob, OutOfRangeValuesClamp)
{
    auto board = coretest::makeShippedBoard();
    // Finite values outside the range clamp to the nearest bound: 5 to 1 and -3 to 0; 1e39 and
    // -1e39 lie beyond float's range but within double's, and still clamp to 1 and 0.
    restore(*board, makeBlob(stateText("korvane", { { "dry_wet", "5" }, { "dac_prescaler", "-3" }, { "mono", "1e39" },
                                                    { "output_filtering", "-1e39" } })));
    EXPECT_EQ(raw(*board, "dry_wet"), 1.0f);
    EXPECT_EQ(raw(*board, "dac_prescaler"), 0.0f);
    EXPECT_EQ(raw(*board, "mono"), 1.0f);
    EXPECT_EQ(raw(*board, "output_filtering"), 0.0f);

    // However long its exponent, a tiny value reads as zero.
    restore(*board, makeBlob(stateText("korvane", { { "dry_wet", "7e-40021474836470" } })));
    EXPECT_EQ(raw(*board, "dry_wet"), 0.0f);
}

TEST(StateBlob, PartialStates)
{
    // Restoring replaces the whole state: an entry without a value and a parameter without an
    // entry take the default; unknown entries do nothing.
    auto board = movedBoard();
    // output_filtering has no value attribute, so it drops to its default of 0 although movedBoard
    // set it to 1; the entry with the unknown id changes no parameter.
    restore(*board, makeBlob("<korvane><PARAM id=\"output_filtering\"/><PARAM id=\"unknown\" value=\"1\"/>"
                             "<PARAM id=\"mono\" value=\"1\"/></korvane>"));
    EXPECT_EQ(raw(*board, "output_filtering"), 0.0f);
    EXPECT_EQ(raw(*board, "mono"), 1.0f);
    // dry_wet and dac_prescaler have no entry at all and return to their defaults of 1 and 0
    // instead of movedBoard's 0.3 and 0.6.
    EXPECT_EQ(raw(*board, "dry_wet"), 1.0f);
    EXPECT_EQ(raw(*board, "dac_prescaler"), 0.0f);

    // The next save lists every parameter with its value, also those restored to defaults.
    const auto blob = savedBlob(*board);
    // Offset 8 skips the magic and the length, and size - 9 also drops the trailing zero byte.
    const auto xml = juce::parseXML(juce::String::fromUTF8(blob.data() + 8, (int) blob.size() - 9));
    ASSERT_NE(xml, nullptr);
    std::map<juce::String, float> values;
    for (auto* param : xml->getChildWithTagNameIterator("PARAM"))
        if (param->hasAttribute("value"))
            values[param->getStringAttribute("id")] = (float) param->getDoubleAttribute("value");
    // The unknown entry comes back in the next save with the value it was restored with, so the
    // saved tree keeps entries that match no parameter.
    EXPECT_EQ(values, (std::map<juce::String, float> {
                          { "output_filtering", 0.0f }, { "dac_prescaler", 0.0f }, { "mono", 1.0f }, { "dry_wet", 1.0f },
                          { "unknown", 1.0f } }));

    auto fresh = movedBoard();
    restore(*fresh, blob);
    coretest::expectSameValues(snapshot(*board), snapshot(*fresh), "saved after a partial restore");
}

// The restore must refuse the text with 200000 nested elements without recursing once per level,
// and the board keeps its moved values.
TEST(StateBlob, DeeplyNestedTextIsRefusedWithoutExhaustingTheStack)
{
    std::string text = "<korvane>";
    // Each level takes 3 bytes for "<a>" and 4 for "</a>", so 7 per level, 1,400,000 in all, plus
    // room for the 19 bytes of the root tags.
    text.reserve(200000 * 7 + 20);
    for (int i = 0; i < 200000; ++i)
        text += "<a>";
    for (int i = 0; i < 200000; ++i)
        text += "</a>";
    text += "</korvane>";
    auto board = movedBoard();
    const auto before = snapshot(*board);
    restore(*board, makeBlob(text));
    coretest::expectSameValues(before, snapshot(*board), "deep nesting");
}

// Fifty levels inside the root must still be accepted, so whatever refuses the deep text lies
// above that depth.
TEST(StateBlob, ModestNestingIsStillAccepted)
{
    std::string text = "<korvane><PARAM id=\"dry_wet\" value=\"0.5\"/>";
    for (int i = 0; i < 50; ++i)
        text += "<a>";
    for (int i = 0; i < 50; ++i)
        text += "</a>";
    text += "</korvane>";
    auto board = coretest::makeShippedBoard();
    restore(*board, makeBlob(text));
    EXPECT_EQ(raw(*board, "dry_wet"), 0.5f);
}

TEST(StateBlob, DocumentTypeDeclarationsAreRefused)
{
    // The XML parser expands entities from an internal document type recursively, without
    // limit: a self-referencing entity would recurse until the stack is gone.
    const std::vector<std::string> texts {
        "<!DOCTYPE korvane [<!ENTITY x \"&&x;\">]><korvane><PARAM id=\"dry_wet\" value=\"&x;\"/></korvane>",
        "<?xml version=\"1.0\"?> <!DOCTYPE korvane [<!ENTITY v \"0.5\">]><korvane><PARAM id=\"dry_wet\" value=\"&v;\"/></korvane>",
        "<!DOCTYPE korvane SYSTEM \"/etc/passwd\"><korvane><PARAM id=\"dry_wet\" value=\"&x;\"/></korvane>",
    };
    // The three texts are a self-referencing entity, a harmless internal entity and an external
    // SYSTEM reference; even the harmless one is refused, so a DOCTYPE alone rejects the state.
    for (const auto& text : texts)
    {
        auto board = movedBoard();
        const auto before = snapshot(*board);
        restore(*board, makeBlob(text));
        coretest::expectSameValues(before, snapshot(*board), text);
    }
}

TEST(StateBlob, CutTextIsRefused)
{
    // The XML parser accepts some cut documents as an empty state, and it steps one character
    // past a hexadecimal reference that stops short, which at the very end of the text is past
    // its terminator (under the address sanitizer that read shows).
    for (const char* tail : { "&#x", "&#x4", "&#X12345678", "&#1234567890123", "&", "&amp", "\"", "" })
        for (const char* head : { "<korvane a=\"", "<korvane>", "<korvane><PARAM id=\"mono\" value=\"1\"/>" })
        {
            auto board = movedBoard();
            const auto before = snapshot(*board);
            auto bytes = makeBlob(std::string(head) + tail);
            bytes.pop_back(); // no zero byte after the text
            restore(*board, bytes);
            coretest::expectSameValues(before, snapshot(*board), std::string(head) + tail);
        }
}

TEST(StateBlob, TextThatIsNoUtf8IsRefused)
{
    // The parser steps over as many bytes as a lead byte announces, so a broken sequence near
    // the end of the text sends it past the end (the address sanitizer shows that read).
    for (const char* broken : { "\xeb", "\xeb\x80", "\xf0\x9f\x98", "\x80", "\xc0\x80", "\xff", "\xf8\x88\x80\x80\x80" })
        for (const auto& [head, tail] : std::vector<std::pair<std::string, std::string>> {
                 { "<korvane a=\"", "\"><PARAM id=\"mono\" value=\"1\"/></korvane>" },
                 { "<korvane><PARAM id=\"mono\" value=\"1\"/></korvane", ">" },
                 { "<korvane/>", ">" } })
        {
            const auto text = head + broken + tail;
            auto board = movedBoard();
            const auto before = snapshot(*board);
            auto bytes = makeBlob(text);
            bytes.pop_back();
            restore(*board, bytes);
            coretest::expectSameValues(before, snapshot(*board), text);
        }
}

TEST(StateBlob, FuzzFoundBrokenSequenceInAClosingTag)
{
    // Read past the end of the parser's text before broken sequences were refused.
    const std::string text = "<korvane><PARAM id=\"dac_prescalerr\" value=\"0.5\".><QARAM value=\"1\"/><otherE></\xebovane>";
    auto board = movedBoard();
    const auto before = snapshot(*board);
    restore(*board, makeBlob(text));
    coretest::expectSameValues(before, snapshot(*board), "broken sequence in a closing tag");
}

TEST(StateBlob, ProcessingInstructionsBesidesTheDeclarationAreRefused)
{
    // The XML parser loops for ever on a processing instruction followed by text inside an
    // element (found by the fuzz run); this test hangs when such text reaches it.
    for (const std::string text : { "<korvane><?pi x?>text<PARAM id=\"mono\" value=\"1\"/></korvane>",
                                    "<?xml version=\"1.0\"?> <korvane><PARAM id=\"mono\" value=\"1\"/><?a?>b</korvane>",
                                    "<?xml version=\"1.0\"?><?other?><korvane><PARAM id=\"mono\" value=\"1\"/></korvane>" })
    {
        auto board = movedBoard();
        const auto before = snapshot(*board);
        restore(*board, makeBlob(text));
        coretest::expectSameValues(before, snapshot(*board), text);
    }

    auto board = coretest::makeShippedBoard();
    // Leading whitespace, the declaration, a line feed and a comment before the root are accepted,
    // so only processing instructions other than the leading declaration are refused.
    restore(*board, makeBlob("  <?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- a comment --><korvane><PARAM id=\"mono\" value=\"1\"/></korvane>"));
    EXPECT_EQ(raw(*board, "mono"), 1.0f) << "a leading declaration and comments are fine";
}

TEST(StateBlob, OnlyPlainReferencesAreAccepted)
{
    // An unknown reference whose name starts with '<' is parsed by JUCE as markup of its own,
    // where a cut hexadecimal reference sends the parser past the end of that text (into the
    // allocation's slack, which the address sanitizer does not see).
    const auto withValue = [](const std::string& value) {
        return "<korvane><PARAM id=\"mono\" value=\"1\" note=\"" + value + "\"/></korvane>";
    };
    // Refused are references with no name or no digits, bad hex digits, a missing semicolon, an
    // unknown or upper-case entity name, and code points above 0x10FFFF or negative; 12345678 in
    // decimal is also above 0x10FFFF.
    for (const std::string bad : { "&<a bbb=\"&#x;", "&;", "&#", "&#x;", "&#xg;", "&#;", "&unknown;", "&AMP;", "&amp", "& ",
                                   "&#12345678;", "&#x110000;", "&#x12345678;", "&#-1;" })
    {
        auto board = movedBoard();
        const auto before = snapshot(*board);
        restore(*board, makeBlob(withValue(bad)));
        coretest::expectSameValues(before, snapshot(*board), bad);
    }
    // Accepted are the five predefined entities, decimal and hex character references up to
    // 0x10FFFF with either case of x, and a decimal reference with leading zeros.
    for (const std::string good : { "&amp;&lt;&gt;&quot;&apos;", "&#10;&#233;&#x1F600;&#X10FFFF;", "&#0000065;" })
    {
        auto board = coretest::makeShippedBoard();
        restore(*board, makeBlob(withValue(good)));
        EXPECT_EQ(raw(*board, "mono"), 1.0f) << good;
    }
}

TEST(StateBlob, WhitespaceAfterTheRootIsAccepted)
{
    auto board = coretest::makeShippedBoard();
    // Whitespace after the closing root tag, carriage return and tab included, does not get the
    // text refused.
    restore(*board, makeBlob(stateText("korvane", allFour) + " \r\n\t"));
    EXPECT_EQ(raw(*board, "dry_wet"), 0.75f);
}

TEST(StateBlob, NonAsciiAndEscapedTextSurvivesARoundTrip)
{
    auto board = coretest::makeShippedBoard();
    // The root carries an attribute with non-ASCII text, an escaped ampersand and an escaped line
    // feed, next to a dry_wet entry.
    restore(*board, makeBlob("<korvane note=\"caf\xC3\xA9 &amp; &#10;line\"><PARAM id=\"dry_wet\" value=\"0.125\"/></korvane>"));
    EXPECT_EQ(raw(*board, "dry_wet"), 0.125f);
    const auto blob = savedBlob(*board);
    // Each of these three parameters defaults to 0, so their entries must be written with a value
    // starting with 0.
    for (const char* id : { "output_filtering", "dac_prescaler", "mono" })
    {
        const auto entry = std::string("<PARAM id=\"") + id + "\" value=\"0";
        EXPECT_NE(std::string(blob.begin(), blob.end()).find(entry), std::string::npos) << entry;
    }
    const std::string text(blob.data() + 8, blob.size() - 9);
    // The line feed from &#10; must be written escaped, because the saved text holds no raw line
    // feed.
    EXPECT_EQ(text.find('\n'), std::string::npos);

    auto fresh = coretest::makeShippedBoard();
    restore(*fresh, blob);
    EXPECT_EQ(raw(*fresh, "dry_wet"), 0.125f);
    // The attribute is kept on the state tree through a save and a second restore, with the
    // ampersand and the line feed decoded again.
    EXPECT_EQ(fresh->parameters.state["note"].toString(), juce::String::fromUTF8("caf\xC3\xA9 & \nline"));
}
