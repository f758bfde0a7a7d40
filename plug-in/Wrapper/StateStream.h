#pragma once

#include "LentInterface.h"
#include <pluginterfaces/base/ibstream.h>
#include <optional>
#include <vector>

namespace Vst3Wrapper
{
// A component state in memory, lent to JUCE's component for one setState or getState call:
// it reads the bytes it was given and collects what is written to it.
class StateStream final : public LentInterface<Steinberg::IBStream>
{
public:
    StateStream() = default;
    explicit StateStream(std::vector<char> contents) : bytes(std::move(contents)) {}

    const std::vector<char>& contents() const noexcept { return bytes; }

    Steinberg::tresult PLUGIN_API read(void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override;
    Steinberg::tresult PLUGIN_API write(void* buffer, Steinberg::int32 numBytes,
                                        Steinberg::int32* numBytesWritten) override;
    Steinberg::tresult PLUGIN_API seek(Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override;
    Steinberg::tresult PLUGIN_API tell(Steinberg::int64* pos) override;

    // All of a host's stream from its start, or nothing when it cannot be read or holds more
    // than `limit` bytes.
    static std::optional<std::vector<char>> readAll(Steinberg::IBStream& host, size_t limit);

private:
    std::vector<char> bytes;
    size_t position = 0;
};
} // namespace Vst3Wrapper
