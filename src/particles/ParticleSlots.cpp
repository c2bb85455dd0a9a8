#include "particles/ParticleSlots.h"

#include <algorithm>
#include <cstring>
#include <numeric>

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

void ParticleSlots::Reset(uint32_t n)
{
    // New vectors rather than assign, so that fewer slots also give memory back.
    m_life = std::vector<float>(n, 0.0f);
    m_x = std::vector<float>(n, 0.0f);
    m_y = std::vector<float>(n, 0.0f);
    m_z = std::vector<float>(n, 0.0f);
    m_velocityX = std::vector<float>(n, 0.0f);
    m_velocityY = std::vector<float>(n, 0.0f);
    m_size = std::vector<float>(n, 1.0f);
    m_colour = std::vector<Colour>(n);
    m_order = std::vector<uint32_t>(n);
    m_gathered = std::vector<uint32_t>(n);
    m_aliveUntil = 0;
}

Particle ParticleSlots::At(size_t i) const
{
    Particle particle;
    particle.position = {m_x[i], m_y[i], m_z[i]};
    particle.velocity = {m_velocityX[i], m_velocityY[i], 0.0f};
    particle.colour = m_colour[i];
    particle.size = m_size[i];
    particle.life = m_life[i];
    return particle;
}

void ParticleSlots::Spawn(size_t i, float x, float y, float velocityX, float velocityY, float size,
                          float life, Colour colour)
{
    m_x[i] = x;
    m_y[i] = y;
    m_velocityX[i] = velocityX;
    m_velocityY[i] = velocityY;
    m_size[i] = size;
    m_life[i] = life;
    m_colour[i] = colour;
    if (IsFree(life))
        m_aliveUntil = std::min(m_aliveUntil, i);
    else if (i == m_aliveUntil)
        ++m_aliveUntil;
}

size_t ParticleSlots::FirstFree(size_t from) const
{
    const float* life = m_life.data();
    const size_t n = m_life.size();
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
    const float* life = m_life.data();
    const size_t n = m_life.size();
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
    const size_t n = m_life.size();
    const size_t unsorted = SortedUntil();
    if (unsorted >= n)
        return;
    // The record sort's steps on slot numbers: the same algorithms over the same ranges
    // see the same lives in the same places, so they take the same steps.
    const float* life = m_life.data();
    const auto longer = [life](uint32_t a, uint32_t b) { return life[a] > life[b]; };
    std::iota(m_order.begin(), m_order.end(), 0u);
    std::stable_sort(m_order.begin() + unsorted, m_order.end(), longer);
    std::inplace_merge(m_order.begin(), m_order.begin() + unsorted, m_order.end(), longer);
    size_t moved = 0;
    while (moved < n && m_order[moved] == moved)
        ++moved;
    m_aliveUntil = std::min(m_aliveUntil, moved);
    Gather(m_life, moved);
    Gather(m_x, moved);
    Gather(m_y, moved);
    Gather(m_z, moved);
    Gather(m_velocityX, moved);
    Gather(m_velocityY, moved);
    Gather(m_size, moved);
    Gather(m_colour, moved);
}

template <typename T> void ParticleSlots::Gather(std::vector<T>& values, size_t from)
{
    static_assert(sizeof(T) == sizeof(uint32_t));
    const size_t n = values.size();
    for (size_t i = from; i < n; ++i)
        std::memcpy(&m_gathered[i], &values[m_order[i]], sizeof(T));
    if (from < n)
        std::memcpy(static_cast<void*>(values.data() + from), m_gathered.data() + from,
                    (n - from) * sizeof(T));
}

void ParticleSlots::Advance(float step, size_t live, float* instances, uint8_t* colours)
{
    float* life = m_life.data();
    float* x = m_x.data();
    float* y = m_y.data();
    float* z = m_z.data();
    const float* velocityX = m_velocityX.data();
    const float* velocityY = m_velocityY.data();
    const float* size = m_size.data();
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
    std::memcpy(colours, m_colour.data(), live * sizeof(Colour));
    m_aliveUntil = aliveUntil;
}
