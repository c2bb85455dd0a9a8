#pragma once

#include <bit>
#include <cstdint>

// A divisor that is a power of two (a mass of 1, two such bodies' weight of 2) divides as
// a multiplication by its exact inverse: the same result, without a division's wait.
struct ExactDivisor
{
    float value;
    float exactInverse; // 0 when the inverse is not exact

    static ExactDivisor Of(float value)
    {
        // x / 2^k and x * 2^-k are the same real number rounded the same way, for every x.
        // Only a power of two has an exact inverse; it is built from the bits, without a
        // division: the exponent mirrored about the bias, which must leave both normal.
        const uint32_t bits = std::bit_cast<uint32_t>(value);
        const uint32_t exponent = (bits >> 23) & 0xffu;
        const bool exact = (bits & 0x007fffffu) == 0 && exponent >= 1 && exponent <= 253;
        const uint32_t inverse = (bits & 0x80000000u) | ((254u - exponent) << 23);
        return {value, exact ? std::bit_cast<float>(inverse) : 0.0f};
    }

    float Divide(float x) const { return exactInverse != 0.0f ? x * exactInverse : x / value; }
};
