#include "NumberText.h"

namespace NumberText
{
namespace
{
// Nine digits always fit in an int: 999999999 is below 2^31 - 1.
constexpr int longestExponent = 9;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
} // namespace

juce::String withBoundedExponents(const juce::String& text)
{
    // Every character looked at is ASCII, and no byte of a longer UTF-8 character is: the
    // bytes can be scanned as they are.
    const char* const bytes = text.toRawUTF8();
    const int length = static_cast<int>(text.getNumBytesAsUTF8());
    juce::String result;
    // The first byte not yet copied into result; it stays 0 while nothing is replaced, which lets
    // the end return the input itself.
    int copiedUpTo = 0;

    for (int i = 1; i < length; ++i)
    {
        const char before = bytes[i - 1];
        // The digit-or-point rule skips the 'e' inside words such as "true" or "level".
        if ((bytes[i] != 'e' && bytes[i] != 'E') || !(isDigit(before) || before == '.'))
            continue;

        int start = i + 1;
        if (start < length && (bytes[start] == '+' || bytes[start] == '-'))
            ++start;
        int end = start;
        while (end < length && isDigit(bytes[end]))
            ++end;
        int firstSignificant = start;
        // Leading zeros do not count: "1e0000000000005" has fourteen digits but only one
        // significant, so it is kept as it is.
        while (firstSignificant < end && bytes[firstSignificant] == '0')
            ++firstSignificant;

        // For "2e-1234567890", the ten significant digits become "2e-999999999", which still reads
        // as zero.
        if (end - firstSignificant > longestExponent)
        {
            result += juce::String::fromUTF8(bytes + copiedUpTo, start - copiedUpTo);
            result += juce::String::repeatedString("9", longestExponent);
            copiedUpTo = end;
        }
        // Moves the scan past the exponent's digits; jmax keeps i from going back when no digits
        // follow the marker.
        i = juce::jmax(i, end - 1);
    }

    if (copiedUpTo == 0)
        return text;
    return result + juce::String::fromUTF8(bytes + copiedUpTo, length - copiedUpTo);
}

double toDouble(const juce::String& text)
{
    return withBoundedExponents(text).getDoubleValue();
}
} // namespace NumberText
