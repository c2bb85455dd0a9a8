#include "physics/BroadPhase.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{
// Far more than the few roundings of the exact test in single precision can add up to.
constexpr double kRelativeMargin = 1e-5;

// A box covering more grid cells than this is paired by a scan of all the others.
constexpr int64_t kMaxCellsPerBox = 64;
// Those scans may cost this many scans of every box, plus a fixed allowance of pair tests,
// before the sweep is the cheaper way.
constexpr size_t kLargeScans = 32;
constexpr size_t kLargeAllowance = 65536;
// A sweep meeting more than this many boxes a box beyond those it pairs costs more than the grid.
constexpr size_t kSweepCandidatesPerBox = 8;
// Steps the grid keeps the work before the sweep is tried again, at first and at most.
constexpr uint32_t kFirstGridRun = 8;
constexpr uint32_t kLongestGridRun = 256;
// The cell size is worked out again after this many steps, or when the number of boxes changes.
constexpr uint32_t kCellSizeSteps = 64;
// Cell coordinates stay within this, so that they fit 32 bits with room for kEmptySlot.
constexpr double kCellLimit = 1073741824.0;
constexpr uint64_t kEmptySlot = 0x8000000080000000ull; // both coordinates beyond the limit

uint64_t CellKey(int32_t x, int32_t y)
{
    return uint64_t(uint32_t(x)) << 32 | uint32_t(y);
}

// Both methods pair two boxes exactly when their widened bounds overlap on both axes, edges
// touching included: the sweep's test for a box after another in lowX order.
template <class Interval> bool Overlap(const Interval& a, const Interval& b)
{
    return a.lowX <= b.highX && b.lowX <= a.highX && a.lowY <= b.highY && b.lowY <= a.highY;
}

size_t HashOf(uint64_t key)
{
    key ^= key >> 31;
    key *= 0x9E3779B97F4A7C15ull;
    return size_t(key ^ key >> 29);
}

struct Span
{
    double low;
    double high;
};

Span Bounds(float centre, float half)
{
    const double extent = std::fabs(double(half));
    const double margin = kRelativeMargin * (std::fabs(double(centre)) + extent);
    return {double(centre) - extent - margin, double(centre) + extent + margin};
}

IndexPair Ordered(uint32_t a, uint32_t b)
{
    return a < b ? IndexPair{a, b} : IndexPair{b, a};
}

// Insertion sort of [first, last), giving up (false, the range then in some order) once
// it has moved `budget` elements: cheap for a range that is nearly in order already.
template <class It, class Less> bool SortNearlySorted(It first, It last, size_t budget, Less less)
{
    for (It i = first + (first != last); i < last; ++i)
    {
        if (!less(*i, *(i - 1)))
            continue;
        const auto moving = *i;
        It hole = i;
        for (; hole > first && less(moving, *(hole - 1)); --hole)
            *hole = *(hole - 1);
        *hole = moving;
        const size_t moved = size_t(i - hole);
        if (moved > budget)
            return false;
        budget -= moved;
    }
    return true;
}

// Sorts [first, last): nearly sorted ranges cheaply, the others as std::sort does.
template <class It, class Less> void SortMostlySorted(It first, It last, Less less)
{
    if (!SortNearlySorted(first, last, 4 * size_t(last - first) + 16, less))
        std::sort(first, last, less);
}
} // namespace

const std::vector<IndexPair>& BroadPhase::FindPairs(std::span<const SweepBox> boxes)
{
    m_pairs.clear();
    const bool grid = m_method == Method::Grid || (m_method == Method::Choose && m_gridStepsLeft > 0);
    m_usedGrid = grid && GridPairs(boxes);
    if (m_usedGrid)
        m_gridStepsLeft -= m_gridStepsLeft > 0;
    else
    {
        // Boxes the grid cannot take are swept as long as the grid would have had them, before
        // the sweep is judged again.
        if (grid)
        {
            m_gridStepsLeft = 0;
            m_sweepStepsLeft = m_gridRun;
        }
        SortByLowX(boxes);
        const size_t candidates = Sweep();
        if (m_sweepStepsLeft > 0)
            --m_sweepStepsLeft;
        else
            JudgeSweep(candidates);
    }
    PairAnywhere(boxes);
    SortPairs(static_cast<uint32_t>(boxes.size()));
    return m_pairs;
}

// Which of two boxes with equal lowX comes first changes no pair found: either finds the
// other, since every interval's highX is at least its lowX. So any sort by lowX will do,
// and the last step's order, which bodies at rest or moving a little keep, is the start.
void BroadPhase::SortByLowX(std::span<const SweepBox> boxes)
{
    m_sorted.clear();
    m_anywhere.clear();
    m_placed.assign(boxes.size(), false);
    for (const uint32_t index : m_lastOrder)
        if (index < boxes.size())
            Place(boxes, index);
    for (uint32_t index = 0; index < boxes.size(); ++index)
        if (!m_placed[index])
            Place(boxes, index);
    SortMostlySorted(m_sorted.begin(), m_sorted.end(),
                     [](const Interval& a, const Interval& b) { return a.lowX < b.lowX; });
    m_lastOrder.clear();
    for (const Interval& interval : m_sorted)
        m_lastOrder.push_back(interval.index);
}

void BroadPhase::Place(std::span<const SweepBox> boxes, uint32_t index)
{
    m_placed[index] = true;
    const SweepBox& box = boxes[index];
    const Span x = Bounds(box.centreX, box.halfX);
    const Span y = Bounds(box.centreY, box.halfY);
    const bool finite =
        std::isfinite(x.low) && std::isfinite(x.high) && std::isfinite(y.low) && std::isfinite(y.high);
    if (box.anywhere || !finite)
        m_anywhere.push_back(index);
    else
        m_sorted.push_back({x.low, x.high, y.low, y.high, index, box.fixed});
}

size_t BroadPhase::Sweep()
{
    size_t candidates = 0;
    for (size_t a = 0; a < m_sorted.size(); ++a)
    {
        const Interval& left = m_sorted[a];
        size_t b = a + 1;
        for (; b < m_sorted.size() && m_sorted[b].lowX <= left.highX; ++b)
        {
            const Interval& right = m_sorted[b];
            if ((left.fixed && right.fixed) || right.lowY > left.highY || left.lowY > right.highY)
                continue;
            m_pairs.push_back(Ordered(left.index, right.index));
        }
        candidates += b - a - 1;
    }
    return candidates;
}

// A sweep that met many more boxes sharing an x range than it paired (a heap, a bin) hands
// over to the grid for a while; each time the sweep is tried again and still found costly,
// the grid keeps the work twice as long.
void BroadPhase::JudgeSweep(size_t candidates)
{
    const bool costly = candidates > kSweepCandidatesPerBox * m_sorted.size() + m_pairs.size();
    m_gridRun = costly ? std::clamp(2 * m_gridRun, kFirstGridRun, kLongestGridRun) : 0;
    m_gridStepsLeft = m_gridRun;
}

bool BroadPhase::GridPairs(std::span<const SweepBox> boxes)
{
    m_sorted.clear();
    m_anywhere.clear();
    m_placed.assign(boxes.size(), false);
    for (uint32_t index = 0; index < boxes.size(); ++index)
        Place(boxes, index);
    if (m_cellBoxes != m_sorted.size() || ++m_cellAge >= kCellSizeSteps)
    {
        m_perCell = 1.0 / CellSize();
        m_cellBoxes = m_sorted.size();
        m_cellAge = 0;
    }
    m_ranges.resize(m_sorted.size());
    m_large.clear();
    for (uint32_t position = 0; position < m_sorted.size(); ++position)
        if (!InCells(m_sorted[position], m_perCell, m_ranges[position]))
            m_large.push_back(position);
    if (m_large.size() * m_sorted.size() > kLargeScans * m_sorted.size() + kLargeAllowance)
        return false;
    FillCells();
    PairWithinCells();
    PairLarge();
    return true;
}

// Twice the median extent of the moving boxes (of all, when none moves): such a box covers
// one or two cells on each axis, and a cell holds only a few of them.
double BroadPhase::CellSize()
{
    m_sizes.clear();
    for (const bool fixedToo : {false, true})
    {
        for (const Interval& box : m_sorted)
            if (fixedToo || !box.fixed)
                m_sizes.push_back(std::max(box.highX - box.lowX, box.highY - box.lowY));
        if (!m_sizes.empty())
            break;
    }
    if (m_sizes.empty())
        return 1.0;
    const auto middle = m_sizes.begin() + std::ptrdiff_t(m_sizes.size() / 2);
    std::nth_element(m_sizes.begin(), middle, m_sizes.end());
    const double cell = 2.0 * *middle;
    return cell > 0.0 && std::isfinite(cell) ? cell : 1.0;
}

// False (the range marked large) when the box covers too many cells or lies beyond the
// coordinates cells can have. Scaling and flooring keep the order of the bounds, so the
// cell of the larger of two lower bounds is the larger of their cells.
bool BroadPhase::InCells(const Interval& box, double perCell, CellRange& range) const
{
    const double lowX = std::floor(box.lowX * perCell);
    const double highX = std::floor(box.highX * perCell);
    const double lowY = std::floor(box.lowY * perCell);
    const double highY = std::floor(box.highY * perCell);
    range.large = true;
    if (!(lowX >= -kCellLimit && highX <= kCellLimit && lowY >= -kCellLimit && highY <= kCellLimit))
        return false;
    range = {int32_t(lowX), int32_t(highX), int32_t(lowY), int32_t(highY), false};
    range.large = range.Cells() > kMaxCellsPerBox;
    return !range.large;
}

// The number of cell (x, y), entered when new.
uint32_t BroadPhase::CellOf(int32_t x, int32_t y)
{
    const uint64_t key = CellKey(x, y);
    const size_t mask = m_slotKeys.size() - 1;
    for (size_t slot = HashOf(key) & mask;; slot = (slot + 1) & mask)
    {
        if (m_slotKeys[slot] == key)
            return m_slotCells[slot];
        if (m_slotKeys[slot] == kEmptySlot)
        {
            m_slotKeys[slot] = key;
            m_slotCells[slot] = uint32_t(m_cellKeys.size());
            m_cellKeys.push_back(key);
            return m_slotCells[slot];
        }
    }
}

// Groups the grid's boxes by cell: every (box, cell) numbered and counted, then the boxes
// placed in runs by a counting sort, each cell's in ascending position. The cells are
// numbered row by row over the rectangle the boxes cover when it has few empty cells, else
// by a hash of their coordinates as they come.
void BroadPhase::FillCells()
{
    size_t entries = 0;
    int32_t lowX = INT32_MAX, highX = INT32_MIN, lowY = INT32_MAX, highY = INT32_MIN;
    for (const CellRange& range : m_ranges)
        if (!range.large)
        {
            entries += size_t(range.Cells());
            lowX = std::min(lowX, range.lowX);
            highX = std::max(highX, range.highX);
            lowY = std::min(lowY, range.lowY);
            highY = std::max(highY, range.highY);
        }
    m_cellKeys.clear();
    m_entryCells.clear();
    const auto numberEntries = [this](auto cellNumber)
    {
        for (const CellRange& range : m_ranges)
            if (!range.large)
                for (int32_t x = range.lowX; x <= range.highX; ++x)
                    for (int32_t y = range.lowY; y <= range.highY; ++y)
                        m_entryCells.push_back(cellNumber(x, y));
    };
    const int64_t height = int64_t(highY) - lowY + 1;
    if (entries > 0 && (int64_t(highX) - lowX + 1) * height <= int64_t(4 * entries + 64))
    {
        for (int32_t x = lowX; x <= highX; ++x)
            for (int32_t y = lowY; y <= highY; ++y)
                m_cellKeys.push_back(CellKey(x, y));
        numberEntries([&](int32_t x, int32_t y)
                      { return uint32_t((int64_t(x) - lowX) * height + (int64_t(y) - lowY)); });
    }
    else
    {
        size_t slots = 16;
        while (slots < 2 * entries)
            slots *= 2;
        m_slotKeys.assign(slots, kEmptySlot);
        m_slotCells.resize(slots);
        numberEntries([this](int32_t x, int32_t y) { return CellOf(x, y); });
    }
    m_cellStart.assign(m_cellKeys.size() + 1, 0);
    for (const uint32_t cell : m_entryCells)
        ++m_cellStart[cell + 1];
    for (size_t cell = 0; cell < m_cellKeys.size(); ++cell)
        m_cellStart[cell + 1] += m_cellStart[cell];
    m_counts.assign(m_cellStart.begin(), m_cellStart.end() - 1);
    m_members.resize(entries);
    size_t entry = 0;
    for (uint32_t position = 0; position < m_ranges.size(); ++position)
    {
        const CellRange& range = m_ranges[position];
        if (range.large)
            continue;
        const Interval& box = m_sorted[position];
        const Member member{box.lowX,  box.highX,  box.lowY,   box.highY,
                            box.index, range.lowX, range.lowY, box.fixed};
        for (int64_t n = range.Cells(); n > 0; --n)
            m_members[m_counts[m_entryCells[entry++]]++] = member;
    }
}

// Two boxes sharing several cells meet in each: only the cell of their overlap's lower left
// corner pairs them.
void BroadPhase::PairWithinCells()
{
    for (size_t cell = 0; cell < m_cellKeys.size(); ++cell)
    {
        const auto cellX = int32_t(uint32_t(m_cellKeys[cell] >> 32));
        const auto cellY = int32_t(uint32_t(m_cellKeys[cell]));
        const uint32_t end = m_cellStart[cell + 1];
        for (uint32_t a = m_cellStart[cell]; a < end; ++a)
        {
            const Member& first = m_members[a];
            for (uint32_t b = a + 1; b < end; ++b)
            {
                const Member& second = m_members[b];
                if ((first.fixed && second.fixed) || !Overlap(first, second) ||
                    std::max(first.lowCellX, second.lowCellX) != cellX ||
                    std::max(first.lowCellY, second.lowCellY) != cellY)
                    continue;
                m_pairs.push_back(Ordered(first.index, second.index));
            }
        }
    }
}

// Each large box against every other box (two large ones once).
void BroadPhase::PairLarge()
{
    for (const uint32_t large : m_large)
    {
        const Interval& box = m_sorted[large];
        for (uint32_t other = 0; other < m_sorted.size(); ++other)
        {
            const Interval& candidate = m_sorted[other];
            if ((m_ranges[other].large && other <= large) || (box.fixed && candidate.fixed) ||
                !Overlap(box, candidate))
                continue;
            m_pairs.push_back(Ordered(box.index, candidate.index));
        }
    }
}

void BroadPhase::PairAnywhere(std::span<const SweepBox> boxes)
{
    for (const uint32_t wild : m_anywhere)
        for (uint32_t other = 0; other < boxes.size(); ++other)
            if (other != wild && !(boxes[wild].fixed && boxes[other].fixed))
                m_pairs.push_back(Ordered(wild, other));
}

// Two stable counting passes (by the second index, then by the first): linear in the
// number of pairs and boxes.
void BroadPhase::SortPairs(uint32_t boxCount)
{
    const auto pass = [&](auto key, std::vector<IndexPair>& from, std::vector<IndexPair>& to)
    {
        m_counts.assign(boxCount + 1, 0);
        for (const IndexPair& pair : from)
            ++m_counts[key(pair) + 1];
        for (uint32_t i = 1; i <= boxCount; ++i)
            m_counts[i] += m_counts[i - 1];
        to.resize(from.size());
        for (const IndexPair& pair : from)
            to[m_counts[key(pair)]++] = pair;
    };
    pass([](const IndexPair& pair) { return pair.second; }, m_pairs, m_scratch);
    pass([](const IndexPair& pair) { return pair.first; }, m_scratch, m_pairs);
    m_pairs.erase(std::unique(m_pairs.begin(), m_pairs.end()), m_pairs.end());
}
