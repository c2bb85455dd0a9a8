#pragma once

#include "core/Colour.h"
#include "particles/Particle.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The particle slots of one emitter as a structure of arrays, so that the per-frame passes
// (finding free slots, checking the order, ageing and moving, writing the draw data) run
// over contiguous floats and vectorise. Every pass gives bit for bit what the same pass over
// an array of Particle records gives, in the same order.
//
// Velocity z is not stored: spawning never sets it, so it stays the +0 of a fresh slot.
class ParticleSlots
{
public:
    // n fresh slots (position and velocity 0, colour white, size 1, life 0).
    void Reset(uint32_t n);
    size_t Size() const { return m_slots.life.size(); }

    Particle At(size_t i) const;
    // Fills slot i; position z is left as it was.
    void Spawn(size_t i, float x, float y, float velocityX, float velocityY, float size, float life,
               Colour colour);

    // The first slot at or after `from` whose life is not above 0 (free), or Size().
    size_t FirstFree(size_t from) const;
    // Reorders the slots by life, longest first, keeping the order of equal lives: the run
    // that is still in order stays, the slots after it are stably sorted and merged into it.
    // The steps are those of the same algorithms on records, taken through the same
    // comparisons, so even lives that do not compare (NaN) end up where they would.
    void SortByLife();
    // Ages and moves slots [0, live) by `step` and writes their draw data: x, y, z, size into
    // instances[4i ..] and the colour bytes into colours[4i ..]. `live` is FirstFree(0).
    void Advance(float step, size_t live, float* instances, uint8_t* colours);
    // SortByLife, then Advance over the live slots; returns their count. With `fused` set, a
    // frame whose disorder is a short run of new lives (the usual: spawns into the slots that
    // just died) merges that run into the ordered slots while ageing and moving them, in one
    // pass and in place; other frames, and every frame with `fused` unset, take the two
    // passes. Either way the same bits.
    size_t SortAndAdvance(float step, float* instances, uint8_t* colours, bool fused);
    // Frames the merging pass took since Reset.
    int MergedFrames() const { return m_mergedFrames; }

private:
    // One array a field, a slot's fields at the same index.
    struct Columns
    {
        explicit Columns(size_t n = 0);
        // With `order`'s slots at [from, n); [0, from) copied as they are.
        void Gather(const Columns& source, const std::vector<uint32_t>& order, size_t from);

        std::vector<float> life;
        std::vector<float> x;
        std::vector<float> y;
        std::vector<float> z;
        std::vector<float> velocityX;
        std::vector<float> velocityY;
        std::vector<float> size;
        std::vector<Colour> colour;
    };

    size_t SortedUntil() const;
    // The merging pass of SortAndAdvance; false (nothing changed) where the frame does not suit it.
    bool MergeAndAdvance(float step, float* instances, uint8_t* colours, size_t& live);
    // Moves slots [from, from + count) up by `shift`, ageing and moving those that land below
    // `live`; the highest first, so the ranges may overlap.
    void ShiftAndAdvance(size_t from, size_t count, size_t shift, size_t live, float step, float* instances,
                         uint8_t* colours);

    Columns m_slots;
    // Reordering gathers into these, which then swap with m_slots; with m_order sized with
    // the slots, a frame allocates nothing but the sort's own buffer.
    Columns m_spare;
    std::vector<uint32_t> m_order;
    // Every slot below it is alive, so searches for a free slot start there; kept by every
    // change of a life (spawning, ageing, reordering).
    size_t m_aliveUntil = 0;
    // No slot in [1, it) lives longer than the one before it, so the search for the first
    // that does starts there; lowered by every spawn, raised by every sort.
    size_t m_orderedUntil = 0;
    // No life has been NaN and no step non-finite since Reset: every life compares, and every
    // z is still the +0 of a fresh slot (z only changes by 0 × step), so the merging pass may
    // leave z alone.
    bool m_regular = true;
    // The merging pass's new lives, ordered: (life, longest first) then slot, one key each.
    std::vector<uint64_t> m_keys;
    int m_mergedFrames = 0;
};
