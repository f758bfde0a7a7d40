#pragma once

#include <array>
#include <cstdint>

// The chip's 8-bit converter: a held level becomes a code and the code a level again.
class DacConverter
{
public:
    DacConverter();

    // Low 8 bits of trunc(h * 127 + 128): codes wrap for values beyond +-1. Beyond the
    // 32-bit range the integer saturates, and NaN counts as silence.
    static std::uint8_t code(float held) noexcept;

    // Levels in steps of 1/2250; code 0 is -1.
    float level(std::uint8_t code) const noexcept { return levels[code]; }
    static float computeLevel(std::uint8_t code) noexcept;

private:
    std::array<float, 256> levels {};
};
