#include "NumberText.h"

namespace NumberText
{
namespace
{
constexpr int longestExponent = 9;

bool isDigit(juce::juce_wchar c)
{
    return c >= '0' && c <= '9';
}
} // namespace

juce::String withBoundedExponents(const juce::String& text)
{
    const auto characters = text.toUTF32();
    const int length = characters.length();
    auto at = [&characters](int index) { return juce::CharPointer_UTF32(characters.getAddress() + index); };
    juce::String result;
    int copiedUpTo = 0;

    for (int i = 1; i < length; ++i)
    {
        const auto marker = characters[i];
        const auto before = characters[i - 1];
        if ((marker != 'e' && marker != 'E') || !(isDigit(before) || before == '.'))
            continue;

        int start = i + 1;
        if (start < length && (characters[start] == '+' || characters[start] == '-'))
            ++start;
        int end = start;
        while (end < length && isDigit(characters[end]))
            ++end;
        int firstSignificant = start;
        while (firstSignificant < end && characters[firstSignificant] == '0')
            ++firstSignificant;

        if (end - firstSignificant > longestExponent)
        {
            result += juce::String(at(copiedUpTo), at(start));
            result += juce::String::repeatedString("9", longestExponent);
            copiedUpTo = end;
        }
        i = juce::jmax(i, end - 1);
    }

    if (copiedUpTo == 0)
        return text;
    return result + juce::String(at(copiedUpTo));
}

double toDouble(const juce::String& text)
{
    return withBoundedExponents(text).getDoubleValue();
}
} // namespace NumberText
