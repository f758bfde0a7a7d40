/*
 * Keeps a component state in a byte vector behind the host's stream interface. Reads and writes
 * work at one shared position, which seek keeps within the data, so writes overwrite or grow the
 * vector. `readAll` copies a host's stream into memory in fixed-size chunks and gives up past a
 * size limit.
 */
#include "StateStream.h"
#include <algorithm>
#include <cstring>

namespace Vst3Wrapper
{
using namespace Steinberg;

tresult PLUGIN_API StateStream::read(void* buffer, int32 numBytes, int32* numBytesRead)
{
    if (numBytes < 0 || (buffer == nullptr && numBytes > 0))
        return kInvalidArgument;
    // The position never passes the size, so this subtraction cannot wrap; at the end `count` is 0
    // and the read still succeeds.
    const auto count = std::min((size_t) numBytes, bytes.size() - position);
    if (count > 0)
        std::memcpy(buffer, bytes.data() + position, count);
    position += count;
    if (numBytesRead != nullptr)
        *numBytesRead = (int32) count;
    return kResultOk;
}

tresult PLUGIN_API StateStream::write(void* buffer, int32 numBytes, int32* numBytesWritten)
{
    if (numBytes < 0 || (buffer == nullptr && numBytes > 0))
        return kInvalidArgument;
    const auto* from = static_cast<const char*>(buffer);
    // A write past the end grows the vector, and after a seek back it overwrites what is there.
    const auto end = position + (size_t) numBytes;
    if (end > bytes.size())
        bytes.resize(end);
    std::copy(from, from + numBytes, bytes.begin() + (std::ptrdiff_t) position);
    position = end;
    if (numBytesWritten != nullptr)
        *numBytesWritten = numBytes;
    return kResultOk;
}

tresult PLUGIN_API StateStream::seek(int64 pos, int32 mode, int64* result)
{
    const int64 base = mode == kIBSeekSet ? 0 : (mode == kIBSeekCur ? (int64) position : (int64) bytes.size());
    // The target must lie in 0..size; with 10 bytes and the position at 4, a kIBSeekCur of -5 is
    // refused.
    if ((mode != kIBSeekSet && mode != kIBSeekCur && mode != kIBSeekEnd) || pos < -base
        || pos > (int64) bytes.size() - base)
        return kInvalidArgument;
    position = (size_t) (base + pos);
    if (result != nullptr)
        *result = (int64) position;
    return kResultOk;
}

tresult PLUGIN_API StateStream::tell(int64* pos)
{
    if (pos == nullptr)
        return kInvalidArgument;
    *pos = (int64) position;
    return kResultOk;
}

std::optional<std::vector<char>> StateStream::readAll(IBStream& host, size_t limit)
{
    // The host's stream may have been read before, so it is rewound first.
    if (host.seek(0, IBStream::kIBSeekSet, nullptr) != kResultOk)
        return std::nullopt;
    std::vector<char> all;
    char chunk[4096];
    for (;;)
    {
        int32 got = 0;
        const auto result = host.read(chunk, (int32) sizeof(chunk), &got);
        // A read that yields nothing, or more than was asked for, ends the loop.
        if (got <= 0 || got > (int32) sizeof(chunk))
            break;
        if (all.size() + (size_t) got > limit)
            return std::nullopt;
        all.insert(all.end(), chunk, chunk + got);
        // The bytes that came with a failing read are kept before the loop stops.
        if (result != kResultOk)
            break;
    }
    return all;
}
} // namespace Vst3Wrapper
