#pragma once

#include <cstdint>

// A divisor that is a power of two (a mass of 1, two such bodies' weight of 2) divides as
// a multiplication by its exact inverse: the same result, without a division's wait.
struct ExactDivisor
{
    float value;
    float exactInverse; // 0 when the inverse is not exact

    static ExactDivisor Of(float value);
    float Divide(float x) const { return exactInverse != 0.0f ? x * exactInverse : x / value; }
};
