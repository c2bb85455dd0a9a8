#pragma once

#include <cstdint>

namespace content
{
// A small seeded generator (SplitMix64): the same seed gives the same content on every
// machine, which the standard distributions do not promise.
class Random
{
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t Next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    float Unit() { return float(Next() >> 40) / float(1u << 24); }
    // Uniform in [low, high).
    float Range(float low, float high) { return low + (high - low) * Unit(); }
    // Uniform integer in [low, high].
    int Int(int low, int high) { return low + int(Next() % std::uint64_t(high - low + 1)); }
    // Uniform in [-1, 1).
    float Signed() { return Unit() * 2.0f - 1.0f; }

private:
    std::uint64_t m_state;
};
} // namespace content
