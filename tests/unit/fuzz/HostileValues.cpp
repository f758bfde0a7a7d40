/*
 * Builds the text of hostile argument values for the fuzz cases. Each generator draws from the
 * caller's CaseRandom and returns either a Lua expression or raw attribute text. Fixed tables in
 * the anonymous namespace hold the extreme and malformed choices, and the generators mix them with
 * ordinary random values so that calls also get past their first checks. No state is kept between
 * calls except the random source, so the values produced depend only on its state and on the order
 * of calls.
 */
#include "HostileValues.h"

#include <vector>

namespace fuzz::hostile
{
namespace
{
// Lua expressions, not values: the script evaluates each one, so "0/0" yields NaN and
// "math.maxinteger" yields the integer extreme.
const char* const extremeNumbers[] = {
    "0/0", "-(0/0)", "1/0", "-1/0", "math.huge", "-math.huge", "9e6", "-9e6", "9000000", "8388608", "8388607.5",
    "-8388609", "16777216", "3e38", "-3e38", "3.5e38", "1e300", "-1e300", "2147483647", "-2147483648",
    "2147483646", "2147483648", "-2147483649", "4294967295", "4294967296", "math.maxinteger", "math.mininteger",
    "1e-45", "-0.0", "32768", "32769", "-32769", "65536", "1e9", "-1e9", "2^31", "2^53", "0x7fffffff",
    "0xffffffff", "-3e9", "6e9", "1e15",
};

// Strings, some of which look numeric and some padded, and values of other types, for arguments a
// binding expects to be numbers.
const char* const notNumbers[] = {
    "'1e400'", "'nan'", "'inf'", "'abc'", "''", "nil", "true", "{}", "function() end", "'12'", "' 7 '",
};

const char* const texts[] = {
    "'KORVANE'", "''", "string.rep('W', 300)", "'\\xff\\xfe\\xc3'", "'a\\0b'", "'\\n\\t\\r'",
    "string.rep('ab ', 200)", "'\\xe2\\x80\\xae\\xcc\\x81'", "nil", "12", "0/0", "{}",
};

// Both cases of every SVG-style path command letter.
const char* const pathCommands[] = { "M", "m", "L", "l", "H", "h", "V", "v", "C", "c", "S",
                                     "s", "Q", "q", "T", "t", "A", "a", "Z", "z" };

// Number tokens as path text holds them, including malformed ones such as "1.2.3" and "--1" and
// values past float range such as "1e39".
const char* const pathNumbers[] = { "0", "1", "-1", "10", "2.5", ".5", "-.5", "1e3", "1e38", "1e39", "1e400",
                                    "9e6", "-9e6", "1e-9", "3.", "1.2.3", "--1", "+4", "2147483648" };

// "\\t" puts a backslash and a t into the Lua literal, which Lua reads as a tab; the empty
// separator runs two tokens together.
const char* const separators[] = { " ", ",", "", "  ", ", ", "\\t" };

const char* const attributeNumbers[] = {
    "0", "1", "12", "-1", "140.5", "9e6", "9000000", "8388608", "2147483647", "-2147483648", "2147483648",
    "-2147483649", "99999999999999999999", "1e300", "-1e300", "1e400", "nan", "NaN", "inf", "-inf", "abc", "",
    " 12", "0x7fffffff", "-0", "1e-300", "8192", "8193", "-8193", "16384", "32768", "-32768", "4294967296",
};

const char* const smallAttributes[] = { "0", "1", "2", "3", "4", "6", "63", "-1", "0.5", "true", "false", "yes",
                                        "no", "", "abc", "2147483647", "-2147483648", "1e9", "nan", "inf" };
} // namespace

std::string luaNumber(CaseRandom& random)
{
    // The cut points 4, 5 and 9 split the roll into ordinary integers, a single band of ordinary
    // floats, extreme numbers and, for the top values, non-numbers.
    const auto roll = random.below(10);
    if (roll < 4)
        return std::to_string(random.between(-20, 80));
    if (roll < 5)
        return std::to_string(random.uniform(-40.0, 120.0));
    if (roll < 9)
        return random.pick(extremeNumbers);
    return random.pick(notNumbers);
}

std::string luaText(CaseRandom& random)
{
    return random.pick(texts);
}

std::string luaPathText(CaseRandom& random)
{
    std::string path;
    // The token count comes from below(12); with no tokens and no tail the result is the empty
    // literal ''.
    const auto tokens = random.below(12);
    for (std::size_t i = 0; i < tokens; ++i)
    {
        // Each token is a command letter with chance 0.4 and a number otherwise, so numbers often
        // follow no command or follow the wrong one.
        path += random.chance(0.4) ? random.pick(pathCommands) : random.pick(pathNumbers);
        path += random.pick(separators);
    }
    if (random.chance(0.4))
    {
        // The command the path parser reads past the end after.
        static const char* const lineCommands[] = { "H", "h", "V", "v" };
        path += random.pick(lineCommands);
        static const char* const tails[] = { "", " ", ",", " , ", "  ,," };
        path += random.pick(tails);
    }
    // Quoted without escaping: no table entry holds a quote, and the "\\t" separator relies on
    // Lua's escape processing inside the literal.
    return "'" + path + "'";
}

std::string luaColour(CaseRandom& random)
{
    // 0 to 0xffffffff covers every 32-bit ARGB pattern; the LL suffix keeps the upper bound out of
    // int range.
    if (random.chance(0.7))
        return std::to_string(random.between(0, 0xffffffffLL));
    return luaNumber(random);
}

std::string attributeNumber(CaseRandom& random)
{
    // Raw attribute text rather than Lua: 45 % of draws are plain integers in -20..300 that parse
    // normally, and the rest come from the table.
    if (random.chance(0.45))
        return std::to_string(random.between(-20, 300));
    return random.pick(attributeNumbers);
}

std::string attributeSmall(CaseRandom& random)
{
    return random.pick(smallAttributes);
}
} // namespace fuzz::hostile
