#pragma once

#include <cstdint>
#include <random>

// The one random source of every emitter: a 32-bit Mersenne Twister seeded with 5489
// when the particle system is created and never reseeded, so a run's particles follow
// one sequence however often levels restart.
class ParticleRandom
{
public:
    static constexpr std::mt19937::result_type kSeed = 5489;

    // The next output scaled into [0, 1] (1 itself only by float rounding).
    float Next();
    // base ± spread / 2, uniformly: r × spread + base − spread × 0.5 in floats.
    float Spread(float base, float spread);
    // base + (r × spread − spread × 0.5, truncated toward zero), modulo 256.
    uint8_t SpreadChannel(uint8_t base, uint8_t spread);

private:
    std::mt19937 m_generator{kSeed};
};
