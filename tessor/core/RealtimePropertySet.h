#pragma once

#include <atomic>
#include <map>
#include <juce_core/juce_core.h>

// Real-time values (meters) by name. Keys are fixed once the processor is built, so the
// map is searched from any thread without a lock; each value is an atomic float.
struct RealtimePropertySetLess
{
    bool operator()(const juce::String& a, const juce::String& b) const { return a.compare(b) < 0; }
};

class RealtimePropertySet : public std::map<juce::String, std::atomic<float>, RealtimePropertySetLess>
{
public:
    using StringLessThan = RealtimePropertySetLess;

    // The value of a name, or nullptr when the document declared no such entry.
    std::atomic<float>* find(const juce::String& name)
    {
        auto it = std::map<juce::String, std::atomic<float>, RealtimePropertySetLess>::find(name);
        return it == end() ? nullptr : &it->second;
    }
};
