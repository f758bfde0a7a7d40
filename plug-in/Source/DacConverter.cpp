/*
 * Maps held levels to 8-bit codes and back. The constructor fills a 256-entry level table once
 * with computeLevel, so level() is only a lookup. code() truncates h*127+128 toward zero and keeps
 * the low byte, so 1.5 gives 318 and then 62.
 */
#include "DacConverter.h"
#include <cmath>
#include <limits>

DacConverter::DacConverter()
{
    for (int c = 0; c < 256; ++c)
        levels[(size_t) c] = computeLevel((std::uint8_t) c);
}

std::uint8_t DacConverter::code(float held) noexcept
{
    const float x = held * 127.0f + 128.0f;
    std::int32_t integer;
    if (std::isnan(x))
        integer = 128;
    else if (x >= 2147483648.0f)
        integer = std::numeric_limits<std::int32_t>::max();
    else if (x < -2147483648.0f)
        integer = std::numeric_limits<std::int32_t>::min();
    else
        integer = (std::int32_t) x;
    return (std::uint8_t) (integer & 0xff);
}

float DacConverter::computeLevel(std::uint8_t c) noexcept
{
    if (c == 0)
        return -1.0f;
    // For code 191, q = 16128/32767 ≈ 0.4922, which is 1107.45 steps; that truncates to 1107, a
    // level of 0.492.
    const float q = (float) (256 * (int) c - 32768) / 32767.0f;
    const double steps = std::trunc((double) q * 2250.0);
    return (float) (steps / 2250.0);
}
