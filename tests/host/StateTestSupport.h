#pragma once

#include "HostTestSupport.h"
#include <map>

// Normalised values of the four parameters by name.
using ParameterValues = std::map<juce::String, float>;

// Values that differ from every default, so a restore that lands is seen.
inline const ParameterValues& savedValues()
{
    static const ParameterValues values { { "Output Filtering", 1.0f },
                                          { "DAC Prescaler", 0.5f },
                                          { "Mono", 1.0f },
                                          { "Dry/Wet", 0.29f } };
    return values;
}

inline const ParameterValues& defaultValues()
{
    static const ParameterValues values { { "Output Filtering", 0.0f },
                                          { "DAC Prescaler", 0.0f },
                                          { "Mono", 0.0f },
                                          { "Dry/Wet", 1.0f } };
    return values;
}

ParameterValues readValues(juce::AudioProcessor& instance);
void applyValues(juce::AudioProcessor& instance, const ParameterValues& values);
bool sameValues(const ParameterValues& a, const ParameterValues& b);
std::string describe(const ParameterValues& values);

// The host's saved state of an instance holding `values`.
juce::MemoryBlock stateHolding(const ParameterValues& values);
