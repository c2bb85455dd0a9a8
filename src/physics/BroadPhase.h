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
// Each box is widened slightly beyond the exact test's bounds, so every pair the exact
// test can find is among those whose widened boxes overlap (edges touching included);
// boxes marked `anywhere` are paired with every other box. Buffers are kept between steps.
//
// Two methods give the same pairs in the same order. The sweep sorts the boxes along x
// (starting from the last step's order, nearly right when bodies rest) and meets, for each
// box, the later ones sharing its x range: cheap for boxes spread along x, but it degrades
// when many boxes share that range, as in a bin or a pile. The grid places the boxes in
// uniform cells twice the typical moving box and finds each overlapping pair in the one
// cell that holds the lower left corner of the two boxes' overlap, so its work stays in
// proportion to the boxes and their pairs however they are laid out; boxes that would fill
// too many cells are paired by a scan of the others, and when there are very many of those
// the sweep is used instead. By default the sweep runs while it meets few boxes beyond those
// it pairs, and the grid takes over when it does not.
class BroadPhase
{
public:
    // Every pair (i, j) with i < j that might overlap, sorted by i and then j, without
    // repeats and without pairs of two fixed boxes.
    const std::vector<IndexPair>& FindPairs(std::span<const SweepBox> boxes);

    // Choose: the sweep while it stays cheap, else the grid; or one of them every step (the
    // sweep is the method the grid is checked against).
    enum class Method
    {
        Choose,
        Sweep,
        Grid
    };
    Method m_method = Method::Choose;
    // Whether the last FindPairs used the grid.
    bool UsedGrid() const { return m_usedGrid; }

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

    // The grid cells a box covers, inclusive.
    struct CellRange
    {
        int32_t lowX;
        int32_t highX;
        int32_t lowY;
        int32_t highY;
        bool large; // not in the grid

        int64_t Cells() const { return (int64_t(highX) - lowX + 1) * (int64_t(highY) - lowY + 1); }
    };

    // m_sorted: the boxes with finite bounds, by ascending lowX (starting from the last step's
    // order) for the sweep, in index order for the grid; m_anywhere: the others.
    void SortByLowX(std::span<const SweepBox> boxes);
    void Place(std::span<const SweepBox> boxes, uint32_t index);
    // The number of boxes met that share the x range of an earlier one.
    size_t Sweep();
    void JudgeSweep(size_t candidates);
    // False, having found nothing, when too many boxes are too large for the grid.
    bool GridPairs(std::span<const SweepBox> boxes);
    double CellSize();
    bool InCells(const Interval& box, double perCell, CellRange& range) const;
    uint32_t CellOf(int32_t x, int32_t y);
    void FillCells();
    void PairWithinCells();
    void PairLarge();
    void PairAnywhere(std::span<const SweepBox> boxes);
    void SortPairs(uint32_t boxCount);

    std::vector<Interval> m_sorted;
    std::vector<uint32_t> m_lastOrder; // box indices of m_sorted as the last step left it
    std::vector<bool> m_placed;        // by box index
    std::vector<uint32_t> m_anywhere;
    std::vector<IndexPair> m_pairs;
    std::vector<IndexPair> m_scratch;
    std::vector<uint32_t> m_counts;
    bool m_usedGrid = false;
    uint32_t m_gridRun = 0;        // steps the grid was last given
    uint32_t m_gridStepsLeft = 0;  // of those
    uint32_t m_sweepStepsLeft = 0; // swept without judging, after the grid could not take the boxes

    // The grid, rebuilt every step: m_sorted's boxes (in index order here) and their cells,
    // the boxes too large for it, the occupied cells by a hash of their coordinates, and
    // each cell's boxes as a run of m_members starting at m_cellStart[cell].
    std::vector<CellRange> m_ranges; // by position in m_sorted
    std::vector<uint32_t> m_large;   // positions in m_sorted
    std::vector<double> m_sizes;
    double m_perCell = 1.0;            // cells a unit: the inverse of the cell size
    size_t m_cellBoxes = 0;            // boxes when the cell size was worked out
    uint32_t m_cellAge = 0;            // steps since
    std::vector<uint64_t> m_slotKeys;  // cell coordinates, kEmptySlot when free
    std::vector<uint32_t> m_slotCells; // the cell number of each used slot
    std::vector<uint64_t> m_cellKeys;  // by cell number
    std::vector<uint32_t> m_cellStart;
    std::vector<uint32_t> m_entryCells; // the cell of every (box, cell), box by box
    // A box as each of its cells holds it, so that a cell's pairs are found in one run of memory.
    struct Member
    {
        double lowX;
        double highX;
        double lowY;
        double highY;
        uint32_t index;
        int32_t lowCellX; // its first cell on each axis
        int32_t lowCellY;
        bool fixed;
    };
    std::vector<Member> m_members; // grouped by cell
};
