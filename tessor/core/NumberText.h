#pragma once

#include <juce_core/juce_core.h>

// Number text from files, hosts and scripts, made safe for JUCE's parser. JUCE adds up an
// exponent's digits in an int, which overflows (undefined behaviour) from the tenth
// significant digit on. Every exponent longer than that is cut to nine nines, which reads as
// the same infinity or zero; all other text is left as it is, so it reads as it always did.
namespace NumberText
{
juce::String withBoundedExponents(const juce::String& text);

// What JUCE's String::getDoubleValue reads from the text, with its exponents bounded.
double toDouble(const juce::String& text);
} // namespace NumberText
