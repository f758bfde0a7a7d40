// Feeds the state restore random, truncated and mutated blobs. The number of inputs comes
// from KORVANE_FUZZ_ITERATIONS (a short run by default) and the seed from KORVANE_FUZZ_SEED;
// built with -fsanitize=address, every read past an input's end is caught, since each input
// lives in a heap buffer of exactly its size. With KORVANE_FUZZ_DUMP naming a file, each input
// is written there before it is tried, so the one that crashes the run is left behind.
#include <gtest/gtest.h>
#include <cmath>
#include <cctype>
#include <cstdlib>
#include <random>
#include <sstream>
#include "CoreTestSupport.h"

using coretest::makeBlob;
using coretest::parameter;

namespace
{
// An unset or empty variable gives the fallback. Other text goes through atoll, which reads a
// leading number and gives 0 when there is none.
long long fromEnvironment(const char* name, long long fallback)
{
    const char* text = std::getenv(name);
    if (text == nullptr || *text == 0)
        return fallback;
    return std::atoll(text);
}

// mustReject means the restore must leave every value unchanged. unknown allows either outcome.
enum class Verdict
{
    mustReject,
    unknown
};

// The characters the root name scan accepts. The scan stops at the first character outside this
// set.
bool isAsciiIdentifier(unsigned char c)
{
    return std::isalnum(c) || c == '_' || c == '-' || c == ':' || c == '.';
}

// Space and the control characters 9 through 13: tab, line feed, vertical tab, form feed and
// carriage return.
bool isAsciiSpace(unsigned char c)
{
    return c == ' ' || (c >= 9 && c <= 13);
}

// An independent reading of when a blob cannot be accepted: a broken frame, an empty text,
// or a plainly ASCII prologue whose root element is not named "korvane" in any case.
// Anything less clear is left undecided.
Verdict judge(const std::vector<char>& bytes)
{
    // A blob needs the four-byte tag, a four-byte length and at least one byte of text, so
    // anything under 9 bytes is rejected.
    if (bytes.size() < 9 || std::string(bytes.data(), 4) != "VC2!")
        return Verdict::mustReject;
    // The length is read as signed, so zero and any value with the top bit set are rejected
    // together.
    const auto length = (juce::int32) juce::ByteOrder::littleEndianInt(bytes.data() + 4);
    if (length <= 0)
        return Verdict::mustReject;
    // The text is the declared length clipped to the bytes actually present. A length of 100 with
    // 20 bytes after the header takes 20.
    std::string text(bytes.data() + 8, std::min<size_t>((size_t) length, bytes.size() - 8));
    // The text ends at the first NUL byte. A blob that starts with NUL is therefore empty and
    // rejected.
    text = text.substr(0, text.find('\0'));
    if (text.empty())
        return Verdict::mustReject;

    size_t at = 0;
    // Reports false past the end as well as on a non-ASCII byte, so every scan loop stops at the
    // end of the text.
    auto ascii = [&](size_t i) { return i < text.size() && (unsigned char) text[i] < 128; };
    // Skips whitespace, comments and processing instructions until the root element's opening
    // bracket.
    for (;;)
    {
        while (ascii(at) && isAsciiSpace((unsigned char) text[at]))
            ++at;
        if (at >= text.size())
            return Verdict::mustReject;
        // A non-ASCII byte before the root makes the verdict undecided rather than a rejection.
        if (!ascii(at))
            return Verdict::unknown;
        if (text.compare(at, 4, "<!--") == 0 || text.compare(at, 2, "<?") == 0)
        {
            const bool comment = text[at + 1] == '!';
            const auto close = text.find(comment ? "-->" : "?>", at + (comment ? 4 : 2));
            // Any non-ASCII byte inside the skipped section, up to its close or the end of the
            // text, also leaves the verdict undecided.
            for (size_t i = at; i < std::min(close, text.size()); ++i)
                if (!ascii(i))
                    return Verdict::unknown;
            // An unterminated comment or processing instruction leaves no root element, so the
            // blob must be rejected.
            if (close == std::string::npos)
                return Verdict::mustReject;
            at = close + (comment ? 3 : 2);
            continue;
        }
        break;
    }
    // After the prologue, anything other than '<' cannot open a root element.
    if (text[at] != '<')
        return Verdict::mustReject;
    ++at;
    while (ascii(at) && isAsciiSpace((unsigned char) text[at]))
        ++at;
    const auto nameStart = at;
    while (ascii(at) && isAsciiIdentifier((unsigned char) text[at]))
        ++at;
    if (at < text.size() && !ascii(at))
        return Verdict::unknown;
    // An empty name, as with "<!DOCTYPE" where '!' ends the scan at once, is left undecided.
    if (at == nameStart)
        return Verdict::unknown;
    // Only the expected root name, compared without case, stays undecided. Any other plain ASCII
    // name must be rejected.
    return juce::String(text.substr(nameStart, at - nameStart)).equalsIgnoreCase("korvane") ? Verdict::unknown
                                                                                              : Verdict::mustReject;
}

// Makes each fuzz input from a randomly chosen seed blob and one of six mutations drawn with equal
// chance. Two draws in three re-stamp the length from the size, so most mutations reach the XML
// reader. All choices come from the one generator, seeded in the constructor.
class Mutator
{
public:
    Mutator(std::vector<std::vector<char>> seedBlobs, unsigned seed) : seeds(std::move(seedBlobs)), rng(seed) {}

    std::vector<char> next()
    {
        // The seed blob is picked uniformly and copied, so the stored seeds are never altered.
        auto bytes = seeds[below(seeds.size())];
        switch (below(6))
        {
            case 0: bytes = randomBytes(); break;
            case 1: bytes.resize(below(bytes.size() + 1)); break;
            case 2: mutateBytes(bytes); break;
            case 3: corruptLength(bytes); break;
            case 4: splice(bytes); break;
            default: mutateBytes(bytes); splice(bytes); break;
        }
        // Mostly keep the frame consistent, so that mutations reach the XML reader.
        if (bytes.size() >= 9 && below(3) != 0)
            setLength(bytes, (juce::uint32) (bytes.size() - 9));
        return bytes;
    }

private:
    // Gives a uniform value in 0..n-1, or 0 when n is 0, so callers can pass the size of an empty
    // input. below(size + 1) allows every cut point, including the end.
    size_t below(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(rng); }
    char randomByte() { return (char) below(256); }

    // Writes the length into bytes 4..7, low byte first, so the caller needs at least 8 bytes.
    // next() stamps the size minus 9, for example 41 for a 50-byte input.
    static void setLength(std::vector<char>& bytes, juce::uint32 length)
    {
        for (int i = 0; i < 4; ++i)
            bytes[4 + (size_t) i] = (char) (length >> (8 * i));
    }

    // Gives 0 to 79 random bytes. Half the time, when there are at least 4, the tag overwrites the
    // first four so that some inputs get past the tag check.
    std::vector<char> randomBytes()
    {
        std::vector<char> bytes(below(80));
        for (auto& b : bytes)
            b = randomByte();
        if (below(2) == 0 && bytes.size() >= 4)
            std::copy_n("VC2!", 4, bytes.begin());
        return bytes;
    }

    // Changes 1 to 8 positions, each in one of four ways: a random byte, one flipped bit, a byte
    // from the special list, or a step of plus or minus one. An empty input is left as it is.
    void mutateBytes(std::vector<char>& bytes)
    {
        if (bytes.empty())
            return;
        static const char special[] = { '<', '>', '/', '"', '&', ';', '=', '?', '!', ' ', 0, '\xff', '\xc3', '\x80' };
        for (size_t n = 1 + below(8); n > 0; --n)
        {
            auto& b = bytes[below(bytes.size())];
            switch (below(4))
            {
                case 0: b = randomByte(); break;
                case 1: b = (char) (b ^ (1 << below(8))); break;
                case 2: b = special[below(sizeof(special))]; break;
                default: b = (char) (b + (below(2) ? 1 : -1)); break;
            }
        }
    }

    // Replaces the length with an edge value or one near the current length. The arithmetic is
    // unsigned, so current - 1 on 0 wraps to the largest 32-bit value. On inputs of 9 bytes or
    // more, the stamp in next() overwrites it two times in three.
    void corruptLength(std::vector<char>& bytes)
    {
        if (bytes.size() < 8)
            return;
        const auto current = juce::ByteOrder::littleEndianInt(bytes.data() + 4);
        const juce::uint32 choices[] = { 0u, 1u, 0x7fffffffu, 0x80000000u, 0xffffffffu, current + 1, current - 1,
                                         current * 2, (juce::uint32) rng() };
        setLength(bytes, choices[below(std::size(choices))]);
    }

    // At one random position, either inserts one token, erases up to 15 bytes, or copies in a
    // slice of up to 63 bytes taken from elsewhere in the input.
    void splice(std::vector<char>& bytes)
    {
        static const std::vector<std::string> tokens {
            "<", "</", "/>", ">", "<PARAM id=\"dry_wet\" value=\"nan\"/>", "<PARAM id=\"mono\" value=\"inf\"/>",
            "<PARAM id=\"dac_prescaler\" value=\"-1e39\"/>", "value=\"1e400\"", "<!DOCTYPE korvane [<!ENTITY x \"&&x;\">]>",
            "&x;", "&#x110000;", "&#0;", "&amp;", "<!--", "-->", "<?", "?>", "<![CDATA[", "]]>", "<KORVANE>",
            "</korvane>", "<korvane", "\xef\xbb\xbf", "\xc3", "\xf4\x90\x80\x80", "<a><a><a><a><a><a><a><a>",
            std::string(300, '<'), "id=\"\"", "\"",
        };
        const auto at = below(bytes.size() + 1);
        switch (below(3))
        {
            case 0:
            {
                const auto& token = tokens[below(tokens.size())];
                bytes.insert(bytes.begin() + (long) at, token.begin(), token.end());
                break;
            }
            case 1:
                // The end of the erase is clamped to the size, so a cut near the end removes only
                // what is there.
                bytes.erase(bytes.begin() + (long) at, bytes.begin() + (long) std::min(bytes.size(), at + below(16)));
                break;
            default:
            {
                // from may equal the size, which gives an empty slice and leaves the input
                // unchanged.
                const auto from = below(bytes.size() + 1);
                const std::vector<char> slice(bytes.begin() + (long) from,
                                              bytes.begin() + (long) std::min(bytes.size(), from + below(64)));
                bytes.insert(bytes.begin() + (long) at, slice.begin(), slice.end());
                break;
            }
        }
    }

    std::vector<std::vector<char>> seeds;
    std::mt19937 rng;
};

// Prints at most the first 160 bytes as two-digit hex, which keeps failure messages short for long
// inputs.
std::string hexOf(const std::vector<char>& bytes)
{
    std::ostringstream out;
    for (size_t i = 0; i < std::min<size_t>(bytes.size(), 160); ++i)
        out << juce::String::toHexString((int) (unsigned char) bytes[i]).paddedLeft('0', 2) << ' ';
    return out.str();
}

// Builds four seeds: the default save, a save after three values changed, a blob with a prologue,
// a comment and an uppercase root, and a lowercase one with a PARAM that has no id and an unknown
// child element.
std::vector<std::vector<char>> seedBlobs()
{
    std::vector<std::vector<char>> seeds;
    auto board = coretest::makeShippedBoard();
    auto save = [&] {
        juce::MemoryBlock block;
        board->getStateInformation(block);
        seeds.push_back(coretest::toBytes(block));
    };
    save();
    parameter(*board, "dry_wet").setValueNotifyingHost(0.37f);
    parameter(*board, "mono").setValueNotifyingHost(1.0f);
    parameter(*board, "dac_prescaler").setValueNotifyingHost(0.81f);
    save();
    seeds.push_back(makeBlob("<?xml version=\"1.0\"?><!-- saved -->\n<KORVANE extra=\"&amp;\"><PARAM id=\"output_filtering\" value=\"1\"/>"
                             "<PARAM id=\"dry_wet\" value=\"0.125\"/></KORVANE>"));
    seeds.push_back(makeBlob("<korvane><PARAM id=\"dac_prescaler\" value=\"0.5\"/><PARAM value=\"1\"/><other/></korvane>"));
    return seeds;
}
} // namespace

TEST(StateBlobFuzz, RandomTruncatedAndMutatedBlobsAreHandledSafely)
{
    const auto iterations = fromEnvironment("KORVANE_FUZZ_ITERATIONS", 3000);
    // The environment value is cast to unsigned, so a value that does not fit is truncated.
    const auto seed = (unsigned) fromEnvironment("KORVANE_FUZZ_SEED", 20240611);
    const auto seeds = seedBlobs();
    Mutator mutator(seeds, seed);
    const char* dumpPath = std::getenv("KORVANE_FUZZ_DUMP");
    // The dump file is used only for an absolute path. Otherwise it stays the default File, and
    // the comparison at each input skips writing.
    const auto dump = dumpPath != nullptr && juce::File::isAbsolutePath(dumpPath) ? juce::File(dumpPath) : juce::File();

    auto board = coretest::makeShippedBoard();
    // The meter is set to a value a restore would never write, so any restore that touches it is
    // caught below.
    board->realtimeProperties.find("left_meter")->store(0.5f);
    long long mustReject = 0, changed = 0, failures = 0;
    std::string firstFailures;
    // Every failure is counted, but only the first five keep their message and input, so a bad run
    // still prints a short report.
    auto fail = [&](const std::string& what, const std::vector<char>& bytes) {
        if (++failures <= 5)
            firstFailures += what + "\n  input: " + hexOf(bytes) + "\n";
    };

    for (long long i = 0; i < iterations; ++i)
    {
        // Every 101 inputs the board returns to a seed, cycling through them in turn, so changes
        // do not pile up. With four seeds, i = 404 goes back to seed 0.
        if (i % 101 == 0)
            coretest::restore(*board, seeds[(size_t) (i / 101) % seeds.size()]);

        const auto bytes = mutator.next();
        // The input is written before it is tried, so a crash inside the restore leaves it on
        // disk.
        if (dump != juce::File())
            dump.replaceWithData(bytes.data(), bytes.size());
        // The verdict is taken from the bytes alone, before the restore can affect anything.
        const auto verdict = judge(bytes);
        const auto before = coretest::snapshot(*board);
        coretest::restore(*board, bytes);
        const auto after = coretest::snapshot(*board);

        // A blob judged unacceptable must leave the snapshot unchanged. For any other blob a
        // change is only counted.
        if (verdict == Verdict::mustReject)
        {
            ++mustReject;
            if (after != before)
                fail("a blob that must be rejected changed values", bytes);
        }
        else if (after != before)
        {
            ++changed;
        }
        // After every input, each normalised value must be finite and within 0..1, whatever the
        // blob held.
        for (auto* p : board->getParameters())
        {
            const float v = p->getValue();
            if (!(std::isfinite(v) && v >= 0.0f && v <= 1.0f))
                fail("value out of range: " + p->getName(100).toStdString() + " = " + std::to_string(v), bytes);
        }
        // The raw values must stay finite even after tokens like nan, inf and 1e400 were spliced
        // in.
        for (const char* id : { "output_filtering", "dac_prescaler", "mono", "dry_wet" })
            if (!std::isfinite(board->parameters.getRawParameterValue(id)->load()))
                fail(std::string("raw value not finite: ") + id, bytes);
        if (board->realtimeProperties.find("left_meter")->load() != 0.5f)
            fail("a meter changed", bytes);
    }

    std::cout << "[ fuzz     ] " << iterations << " inputs, seed " << seed << ", " << mustReject
              << " judged unacceptable, " << changed << " of the others changed values" << std::endl;
    EXPECT_EQ(failures, 0) << firstFailures;
    // Short runs may never reach an accepted change, so the check applies only from 1000 inputs
    // up.
    if (iterations >= 1000)
    {
        EXPECT_GT(changed, 0) << "mutations should also reach accepted states";
    }

    // The processor still works after the run.
    coretest::restore(*board, seeds[1]);
    // Restoring the second seed must bring back the 0.37 that dry_wet held when that seed was
    // saved.
    EXPECT_FLOAT_EQ(board->parameters.getRawParameterValue("dry_wet")->load(), 0.37f);
}
