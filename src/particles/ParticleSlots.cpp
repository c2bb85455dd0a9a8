#include "particles/ParticleSlots.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <utility>

// Four slots at a time with SSE2 (every x86-64 has it): the same single-precision operations
// as the scalar code, so the same bits; other machines take the scalar loops alone.
#if defined(__SSE2__)
#include <emmintrin.h>
#define RAVELIN_PARTICLES_SSE2 1
#endif

namespace
{
bool IsFree(float life)
{
    return !(life > 0.0f);
}
} // namespace

ParticleSlots::Columns::Columns(size_t n)
    : life(n, 0.0f), x(n, 0.0f), y(n, 0.0f), z(n, 0.0f), velocityX(n, 0.0f), velocityY(n, 0.0f),
      size(n, 1.0f), colour(n)
{
}

void ParticleSlots::Columns::Gather(const Columns& source, const std::vector<uint32_t>& order, size_t from)
{
    const size_t n = order.size();
    const auto keep = [from](const auto& in, auto& out) { std::copy_n(in.begin(), from, out.begin()); };
    keep(source.life, life);
    keep(source.x, x);
    keep(source.y, y);
    keep(source.z, z);
    keep(source.velocityX, velocityX);
    keep(source.velocityY, velocityY);
    keep(source.size, size);
    keep(source.colour, colour);
    // Four fields a pass: their pointers and the slot numbers fit the registers.
    const uint32_t* __restrict slot = order.data();
    const auto gatherFour = [&](const auto* __restrict in0, const auto* __restrict in1,
                                const auto* __restrict in2, const auto* __restrict in3, auto* __restrict out0,
                                auto* __restrict out1, auto* __restrict out2, auto* __restrict out3)
    {
        for (size_t i = from; i < n; ++i)
        {
            const uint32_t j = slot[i];
            out0[i] = in0[j];
            out1[i] = in1[j];
            out2[i] = in2[j];
            out3[i] = in3[j];
        }
    };
    gatherFour(source.life.data(), source.x.data(), source.y.data(), source.z.data(), life.data(), x.data(),
               y.data(), z.data());
    gatherFour(source.velocityX.data(), source.velocityY.data(), source.size.data(), source.colour.data(),
               velocityX.data(), velocityY.data(), size.data(), colour.data());
}

void ParticleSlots::Reset(uint32_t n)
{
    // New vectors rather than resized ones, so that fewer slots also give memory back.
    m_slots = Columns(n);
    m_spare = Columns(n);
    m_order = std::vector<uint32_t>(n);
    m_aliveUntil = 0;
}

Particle ParticleSlots::At(size_t i) const
{
    Particle particle;
    particle.position = {m_slots.x[i], m_slots.y[i], m_slots.z[i]};
    particle.velocity = {m_slots.velocityX[i], m_slots.velocityY[i], 0.0f};
    particle.colour = m_slots.colour[i];
    particle.size = m_slots.size[i];
    particle.life = m_slots.life[i];
    return particle;
}

void ParticleSlots::Spawn(size_t i, float x, float y, float velocityX, float velocityY, float size,
                          float life, Colour colour)
{
    m_slots.x[i] = x;
    m_slots.y[i] = y;
    m_slots.velocityX[i] = velocityX;
    m_slots.velocityY[i] = velocityY;
    m_slots.size[i] = size;
    m_slots.life[i] = life;
    m_slots.colour[i] = colour;
    if (IsFree(life))
        m_aliveUntil = std::min(m_aliveUntil, i);
    else if (i == m_aliveUntil)
        ++m_aliveUntil;
}

size_t ParticleSlots::FirstFree(size_t from) const
{
    const float* life = m_slots.life.data();
    const size_t n = m_slots.life.size();
    size_t i = std::max(from, m_aliveUntil);
#ifdef RAVELIN_PARTICLES_SSE2
    const __m128 zero = _mm_setzero_ps();
    for (; i + 4 <= n; i += 4)
    {
        // An ordered compare: a NaN life is not above 0, so it is free, as in IsFree.
        const int alive = _mm_movemask_ps(_mm_cmpgt_ps(_mm_loadu_ps(life + i), zero));
        if (alive != 0xF)
            return i + static_cast<size_t>(__builtin_ctz(~alive & 0xF));
    }
#endif
    for (; i < n; ++i)
    {
        if (IsFree(life[i]))
            return i;
    }
    return n;
}

// What std::is_sorted_until with the > comparison returns: the first slot that lives
// longer than the one before it.
size_t ParticleSlots::SortedUntil() const
{
    const float* life = m_slots.life.data();
    const size_t n = m_slots.life.size();
    size_t i = 1;
#ifdef RAVELIN_PARTICLES_SSE2
    for (; i + 4 <= n; i += 4)
    {
        const __m128 later = _mm_loadu_ps(life + i);
        const __m128 earlier = _mm_loadu_ps(life + i - 1);
        const int rises = _mm_movemask_ps(_mm_cmpgt_ps(later, earlier));
        if (rises != 0)
            return i + static_cast<size_t>(__builtin_ctz(rises));
    }
#endif
    for (; i < n; ++i)
    {
        if (life[i] > life[i - 1])
            return i;
    }
    return n;
}

void ParticleSlots::SortByLife()
{
    const size_t n = m_slots.life.size();
    const size_t unsorted = SortedUntil();
    if (unsorted >= n)
        return;
    // The record sort's steps on slot numbers: the same algorithms over the same ranges
    // see the same lives in the same places, so they take the same steps.
    const float* life = m_slots.life.data();
    const auto longer = [life](uint32_t a, uint32_t b) { return life[a] > life[b]; };
    std::iota(m_order.begin(), m_order.end(), 0u);
    std::stable_sort(m_order.begin() + unsorted, m_order.end(), longer);
    std::inplace_merge(m_order.begin(), m_order.begin() + unsorted, m_order.end(), longer);
    size_t moved = 0;
    while (moved < n && m_order[moved] == moved)
        ++moved;
    m_aliveUntil = std::min(m_aliveUntil, moved);
    m_spare.Gather(m_slots, m_order, moved);
    std::swap(m_slots, m_spare);
}

void ParticleSlots::Advance(float step, size_t live, float* instances, uint8_t* colours)
{
    float* life = m_slots.life.data();
    float* x = m_slots.x.data();
    float* y = m_slots.y.data();
    float* z = m_slots.z.data();
    const float* velocityX = m_slots.velocityX.data();
    const float* velocityY = m_slots.velocityY.data();
    const float* size = m_slots.size.data();
    // What velocity z (always +0) times the step is: 0, or NaN for a step that is not finite.
    const float zStep = 0.0f * step;
    // The first slot this step ends, for FirstFree to start from.
    size_t aliveUntil = live;
    size_t i = 0;
#ifdef RAVELIN_PARTICLES_SSE2
    const __m128 steps = _mm_set1_ps(step);
    const __m128 zSteps = _mm_set1_ps(zStep);
    const __m128 zero = _mm_setzero_ps();
    for (; i + 4 <= live; i += 4)
    {
        const __m128 lives = _mm_sub_ps(_mm_loadu_ps(life + i), steps);
        _mm_storeu_ps(life + i, lives);
        const int alive = _mm_movemask_ps(_mm_cmpgt_ps(lives, zero));
        if (alive != 0xF && aliveUntil == live)
            aliveUntil = i + static_cast<size_t>(__builtin_ctz(~alive & 0xF));
        __m128 xs = _mm_add_ps(_mm_loadu_ps(x + i), _mm_mul_ps(_mm_loadu_ps(velocityX + i), steps));
        __m128 ys = _mm_add_ps(_mm_loadu_ps(y + i), _mm_mul_ps(_mm_loadu_ps(velocityY + i), steps));
        __m128 zs = _mm_add_ps(_mm_loadu_ps(z + i), zSteps);
        __m128 sizes = _mm_loadu_ps(size + i);
        _mm_storeu_ps(x + i, xs);
        _mm_storeu_ps(y + i, ys);
        _mm_storeu_ps(z + i, zs);
        // Four rows of x, y, z, size become the four particles' draw entries.
        _MM_TRANSPOSE4_PS(xs, ys, zs, sizes);
        float* out = instances + 4 * i;
        _mm_storeu_ps(out, xs);
        _mm_storeu_ps(out + 4, ys);
        _mm_storeu_ps(out + 8, zs);
        _mm_storeu_ps(out + 12, sizes);
    }
#endif
    for (; i < live; ++i)
    {
        life[i] -= step;
        if (IsFree(life[i]) && aliveUntil == live)
            aliveUntil = i;
        x[i] += velocityX[i] * step;
        y[i] += velocityY[i] * step;
        z[i] += zStep;
        float* out = instances + 4 * i;
        out[0] = x[i];
        out[1] = y[i];
        out[2] = z[i];
        out[3] = size[i];
    }
    if (live > 0) // an emitter without slots has no buffers at all
        std::memcpy(colours, m_slots.colour.data(), live * sizeof(Colour));
    m_aliveUntil = aliveUntil;
}
