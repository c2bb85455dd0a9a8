#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

// One box as the pair search sees it.
struct SweepBox
{
    float centreX = 0.0f; // transform position plus body offset
    float centreY = 0.0f;
    float halfX = 0.0f; // the box's maxPos
    float halfY = 0.0f;
    bool fixed = false;    // Static and not a ghost: two fixed boxes are never tested
    bool anywhere = false; // rotated (its corners decide), or bounds that are not finite
};

using IndexPair = std::pair<uint32_t, uint32_t>;

// Finds the pairs of boxes worth the exact test, so that a step does not test all pairs.
// Boxes are swept along x with bounds slightly wider than the exact test's, so every
// pair the exact test can find is among them; boxes marked `anywhere` are paired with
// every other box. Buffers are kept between steps.
class BroadPhase
{
public:
    // Every pair (i, j) with i < j that might overlap, sorted by i and then j, without
    // repeats and without pairs of two fixed boxes.
    const std::vector<IndexPair>& FindPairs(std::span<const SweepBox> boxes);

private:
    struct Interval
    {
        double lowX;
        double highX;
        double lowY;
        double highY;
        uint32_t index;
        bool fixed;
    };

    // m_sorted: the swept boxes by ascending lowX, starting from the last step's order;
    // m_anywhere: the others.
    void SortByLowX(std::span<const SweepBox> boxes);
    void Place(std::span<const SweepBox> boxes, uint32_t index);
    void Sweep();
    void PairAnywhere(std::span<const SweepBox> boxes);
    void SortPairs(uint32_t boxCount);

    std::vector<Interval> m_sorted;
    std::vector<uint32_t> m_lastOrder; // box indices of m_sorted as the last step left it
    std::vector<bool> m_placed;        // by box index
    std::vector<uint32_t> m_anywhere;
    std::vector<IndexPair> m_pairs;
    std::vector<IndexPair> m_scratch;
    std::vector<uint32_t> m_counts;
};
