#include "particles/ParticleSlots.h"

#include <algorithm>
#include <cmath>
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

#ifdef RAVELIN_PARTICLES_SSE2
// Four rows of x, y, z, size become four particles' draw entries.
void StoreDrawEntries(float* out, __m128 xs, __m128 ys, __m128 zs, __m128 sizes)
{
    _MM_TRANSPOSE4_PS(xs, ys, zs, sizes);
    _mm_storeu_ps(out, xs);
    _mm_storeu_ps(out + 4, ys);
    _mm_storeu_ps(out + 8, zs);
    _mm_storeu_ps(out + 12, sizes);
}
#endif

// Ascending keys put the longest life first; -0 and +0 share a key, as they compare equal.
uint32_t LongerFirst(float life)
{
    const float normal = life + 0.0f; // -0 becomes +0
    uint32_t bits = 0;
    std::memcpy(&bits, &normal, sizeof bits);
    const uint32_t ascending = (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
    return ~ascending;
}

// The slots in [0, end) of a longest-first run that are above `than`: their count.
size_t CountAbove(const float* life, size_t end, float than)
{
    return static_cast<size_t>(std::partition_point(life, life + end, [than](float l) { return l > than; }) -
                               life);
}

// The first slot in [0, end) of a longest-first run that lives shorter than `than`, searched
// from the end, since the next search starts near where the last one stopped.
size_t FirstShorter(const float* life, size_t end, float than)
{
    size_t low = end, reach = 1;
    while (low > 0 && life[low - 1] < than)
    {
        low = reach >= low ? 0 : low - reach;
        reach *= 2;
    }
    const size_t high = std::min(end, low + reach);
    return static_cast<size_t>(
        std::partition_point(life + low, life + high, [than](float l) { return !(l < than); }) - life);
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
    m_orderedUntil = n;
    m_regular = true;
    m_mergedFrames = 0;
    m_keys = std::vector<uint64_t>();
    m_keys.reserve(n / 8 + 64);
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
    if (std::isnan(life))
        m_regular = false;
    m_orderedUntil = std::min(m_orderedUntil, i);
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
    // Lives that do not compare leave even a sorted run with rises, so the hint needs them all to.
    size_t i = m_regular ? std::max<size_t>(1, m_orderedUntil) : 1;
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
    m_orderedUntil = n;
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
        StoreDrawEntries(instances + 4 * i, xs, ys, zs, sizes);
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
    // Ageing keeps the order of the slots it ages, but the last of them may end below the
    // free slot after it.
    m_orderedUntil = std::min(m_orderedUntil, live);
}

size_t ParticleSlots::SortAndAdvance(float step, float* instances, uint8_t* colours, bool fused)
{
    if (!std::isfinite(step))
        m_regular = false;
    size_t live = 0;
    if (fused && MergeAndAdvance(step, instances, colours, live))
    {
        ++m_mergedFrames;
        return live;
    }
    SortByLife();
    live = FirstFree(0);
    Advance(step, live, instances, colours);
    return live;
}

// The slots are three runs: P = [0, u), in order; S = [u, v), the new lives in any order;
// R = [v, n), in order, none longer than the shortest of P and S. The stable sort of the whole
// is P and S (sorted) merged, P first among equals, then R as it stands; the merge runs from
// the top down, so each slot of P moves up once, by the number of S slots that go before it,
// and is aged and moved on the way.
bool ParticleSlots::MergeAndAdvance(float step, float* instances, uint8_t* colours, size_t& live)
{
    const size_t n = Size();
    if (!m_regular || n < 2)
        return false;
    const size_t u = SortedUntil();
    if (u >= n)
    {
        m_orderedUntil = n; // saves SortByLife the same search
        return false;
    }
    float* life = m_slots.life.data();
    size_t v = n - 1;
    while (v > u && !(life[v] > life[v - 1]))
        --v;
    float shortest = life[u - 1];
    for (size_t i = u; i < v; ++i)
        shortest = std::min(shortest, life[i]);
    while (v < n && life[v] > shortest)
        ++v;
    const size_t k = v - u;
    if (k > m_keys.capacity())
        return false;

    m_keys.resize(k);
    for (size_t i = 0; i < k; ++i)
        m_keys[i] = (static_cast<uint64_t>(LongerFirst(life[u + i])) << 32) | static_cast<uint32_t>(u + i);
    std::sort(m_keys.begin(), m_keys.end());
    Columns& sorted = m_spare;
    for (size_t i = 0; i < k; ++i)
    {
        const uint32_t j = static_cast<uint32_t>(m_keys[i]);
        sorted.life[i] = life[j];
        sorted.x[i] = m_slots.x[j];
        sorted.y[i] = m_slots.y[j];
        sorted.velocityX[i] = m_slots.velocityX[j];
        sorted.velocityY[i] = m_slots.velocityY[j];
        sorted.size[i] = m_slots.size[j];
        sorted.colour[i] = m_slots.colour[j];
    }
    const size_t liveR = CountAbove(life + v, n - v, 0.0f);
    live = CountAbove(life, u, 0.0f) + CountAbove(sorted.life.data(), k, 0.0f) + liveR;

    size_t placed = u; // P's slots [0, placed) are still where they were
    for (size_t j = k; j-- > 0;)
    {
        const size_t p = FirstShorter(life, placed, sorted.life[j]);
        ShiftAndAdvance(p, placed - p, j + 1, live, step, instances, colours);
        const size_t at = p + j;
        life[at] = sorted.life[j];
        m_slots.x[at] = sorted.x[j];
        m_slots.y[at] = sorted.y[j];
        m_slots.velocityX[at] = sorted.velocityX[j];
        m_slots.velocityY[at] = sorted.velocityY[j];
        m_slots.size[at] = sorted.size[j];
        m_slots.colour[at] = sorted.colour[j];
        ShiftAndAdvance(at, 1, 0, live, step, instances, colours);
        placed = p;
    }
    ShiftAndAdvance(0, placed, 0, live, step, instances, colours);
    ShiftAndAdvance(v, liveR, 0, live, step, instances, colours);
    m_aliveUntil = CountAbove(life, live, 0.0f);
    m_orderedUntil = live;
    return true;
}

void ParticleSlots::ShiftAndAdvance(size_t from, size_t count, size_t shift, size_t live, float step,
                                    float* instances, uint8_t* colours)
{
    const size_t to = from + shift;
    // Those landing at or above `live` only move.
    const size_t advanced = to >= live ? 0 : std::min(count, live - to);
    if (shift > 0 && advanced < count)
    {
        const size_t moved = count - advanced;
        const auto move = [&](auto& column) {
            std::memmove(column.data() + to + advanced, column.data() + from + advanced,
                         moved * sizeof(column[0]));
        };
        move(m_slots.life);
        move(m_slots.x);
        move(m_slots.y);
        move(m_slots.velocityX);
        move(m_slots.velocityY);
        move(m_slots.size);
        move(m_slots.colour);
    }
    float* life = m_slots.life.data();
    float* x = m_slots.x.data();
    float* y = m_slots.y.data();
    float* velocityX = m_slots.velocityX.data();
    float* velocityY = m_slots.velocityY.data();
    float* size = m_slots.size.data();
    Colour* colour = m_slots.colour.data();
    size_t left = advanced;
#ifdef RAVELIN_PARTICLES_SSE2
    const __m128 steps = _mm_set1_ps(step);
    const __m128 zero = _mm_setzero_ps();
    constexpr size_t kAhead = 256;
    while (left >= 4)
    {
        left -= 4;
        const size_t a = from + left, b = to + left;
        // The columns are read downwards, nine streams at once: fetched a little ahead.
        if ((left & 15) == 0 && a >= kAhead)
        {
            const size_t f = a - kAhead;
            _mm_prefetch(reinterpret_cast<const char*>(life + f), _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(x + f), _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(y + f), _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(velocityX + f), _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(velocityY + f), _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(size + f), _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(colour + f), _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(instances + 4 * (b - kAhead)), _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(instances + 4 * (b - kAhead) + 16), _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(instances + 4 * (b - kAhead) + 32), _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(instances + 4 * (b - kAhead) + 48), _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(colours + 4 * (b - kAhead)), _MM_HINT_T0);
        }
        // Everything loaded before anything is stored: the ranges may overlap.
        const __m128 lives = _mm_sub_ps(_mm_loadu_ps(life + a), steps);
        const __m128 vx = _mm_loadu_ps(velocityX + a);
        const __m128 vy = _mm_loadu_ps(velocityY + a);
        __m128 xs = _mm_add_ps(_mm_loadu_ps(x + a), _mm_mul_ps(vx, steps));
        __m128 ys = _mm_add_ps(_mm_loadu_ps(y + a), _mm_mul_ps(vy, steps));
        __m128 sizes = _mm_loadu_ps(size + a);
        const __m128i colours4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(colour + a));
        _mm_storeu_ps(life + b, lives);
        _mm_storeu_ps(velocityX + b, vx);
        _mm_storeu_ps(velocityY + b, vy);
        _mm_storeu_ps(x + b, xs);
        _mm_storeu_ps(y + b, ys);
        _mm_storeu_ps(size + b, sizes);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(colour + b), colours4);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(colours + 4 * b), colours4);
        StoreDrawEntries(instances + 4 * b, xs, ys, zero, sizes);
    }
#endif
    while (left > 0)
    {
        --left;
        const size_t a = from + left, b = to + left;
        life[b] = life[a] - step;
        x[b] = x[a] + velocityX[a] * step;
        y[b] = y[a] + velocityY[a] * step;
        velocityX[b] = velocityX[a];
        velocityY[b] = velocityY[a];
        size[b] = size[a];
        colour[b] = colour[a];
        std::memcpy(colours + 4 * b, &colour[b], sizeof(Colour));
        float* out = instances + 4 * b;
        out[0] = x[b];
        out[1] = y[b];
        out[2] = 0.0f;
        out[3] = size[b];
    }
}
