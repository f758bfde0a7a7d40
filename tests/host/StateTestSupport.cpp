/*
 * Reads and writes the four parameters by host-visible name and compares the resulting maps.
 * stateHolding chains them: a fresh instance, applyValues, then getStateInformation.
 */
#include "StateTestSupport.h"
#include "HostedParameters.h"

ParameterValues readValues(juce::AudioProcessor& instance)
{
    ParameterValues values;
    // Names that are not found are skipped, so the map can hold fewer than four entries, which
    // sameValues then reports as a size mismatch.
    for (const auto& name : korvaneParameterNames())
        if (auto* p = testhost::findParameter(instance, name))
            values[name] = p->getValue();
    return values;
}

void applyValues(juce::AudioProcessor& instance, const ParameterValues& values)
{
    for (const auto& [name, value] : values)
        if (auto* p = testhost::findParameter(instance, name))
            testhost::setParameter(instance, *p, value);
}

// Both maps need the same keys, and each value may differ from its partner by at most 1e-6.
bool sameValues(const ParameterValues& a, const ParameterValues& b)
{
    if (a.size() != b.size())
        return false;
    for (const auto& [name, value] : a)
    {
        const auto other = b.find(name);
        if (other == b.end() || std::abs(other->second - value) > 1.0e-6f)
            return false;
    }
    return true;
}

std::string describe(const ParameterValues& values)
{
    juce::String text;
    for (const auto& [name, value] : values)
        text << name << "=" << juce::String(value, 4) << " ";
    return text.trimEnd().toStdString();
}

juce::MemoryBlock stateHolding(const ParameterValues& values)
{
    juce::MemoryBlock state;
    // When no instance can be made the block stays empty, which the callers reject by checking its
    // size.
    if (auto instance = makeKorvane())
    {
        applyValues(*instance, values);
        instance->getStateInformation(state);
    }
    return state;
}
