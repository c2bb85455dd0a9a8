/*
 * Turns raw 32-bit generator outputs into values spread around a base, one output per value.
 */
#include "particles/ParticleRandom.h"

namespace
{
constexpr float kOutputScale = 1.0f / 4294967296.0f; // 2^-32
} // namespace

float ParticleRandom::Next()
{
    return static_cast<float>(m_generator()) * kOutputScale;
}

float ParticleRandom::Spread(float base, float spread)
{
    const float r = Next();
    // With base 10, spread 4 and r 0.25 this is 1 + 10 - 2 = 9.
    return r * spread + base - spread * 0.5f;
}

uint8_t ParticleRandom::SpreadChannel(uint8_t base, uint8_t spread)
{
    const float r = Next();
    const float range = static_cast<float>(spread);
    const int offset = static_cast<int>(r * range - range * 0.5f);
    // Out-of-range channels wrap rather than clamp: alpha 250 ± 10 can come out as 2.
    return static_cast<uint8_t>((base + offset) & 0xFF);
}
