#pragma once

#include <cstddef>
#include <optional>
#include <vector>

// JUCE's VST3 wrapper follows the processor's blob in a component state with its private
// section: 8 zero bytes, the private data, the data's size as a 64-bit little-endian number and
// the 15 bytes "JUCEPrivateData". The data is a value tree "JUCEPrivateData" holding the bypass
// switch as its one property "Bypass", or nothing at all when the processor owns the switch.
//
// Only JUCE's exact encodings of those are read: the wrapper's own reader trusts the size
// field, and JUCE's value-tree reader trusts the counts inside the data, so anything else is
// damaged and must reach neither.
namespace StateTrailer
{
// What a component state holds.
struct Contents
{
    bool intact = false;
    // The bytes before the section: the processor's blob.
    size_t blobSize = 0;
    // The saved switch; none when the section is empty.
    std::optional<bool> bypass;
};

// Intact only when a non-empty blob is followed by a section as described above.
Contents read(const void* data, size_t size);

// The section holding `bypass`, as JUCE's standard wrapper writes it; with no value, the empty
// section it writes when the processor owns the switch.
std::vector<char> make(std::optional<bool> bypass);
} // namespace StateTrailer
