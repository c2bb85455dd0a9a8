#include "physics/BroadPhase.h"

#include <algorithm>
#include <cmath>

namespace
{
// Far more than the few roundings of the exact test in single precision can add up to.
constexpr double kRelativeMargin = 1e-5;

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
    SortByLowX(boxes);
    Sweep();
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

void BroadPhase::Sweep()
{
    for (size_t a = 0; a < m_sorted.size(); ++a)
    {
        const Interval& left = m_sorted[a];
        for (size_t b = a + 1; b < m_sorted.size() && m_sorted[b].lowX <= left.highX; ++b)
        {
            const Interval& right = m_sorted[b];
            if ((left.fixed && right.fixed) || right.lowY > left.highY || left.lowY > right.highY)
                continue;
            m_pairs.push_back(Ordered(left.index, right.index));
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
