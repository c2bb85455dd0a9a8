#include "physics/BroadPhase.h"

#include <algorithm>
#include <cmath>

namespace
{
// Far more than the few roundings of the exact test in single precision can add up to.
constexpr double kRelativeMargin = 1e-5;

void Bounds(float centre, float half, double& low, double& high)
{
    const double extent = std::fabs(double(half));
    const double margin = kRelativeMargin * (std::fabs(double(centre)) + extent);
    low = double(centre) - extent - margin;
    high = double(centre) + extent + margin;
}

IndexPair Ordered(uint32_t a, uint32_t b)
{
    return a < b ? IndexPair{a, b} : IndexPair{b, a};
}
} // namespace

const std::vector<IndexPair>& BroadPhase::FindPairs(std::span<const SweepBox> boxes)
{
    m_intervals.clear();
    m_anywhere.clear();
    m_pairs.clear();
    for (uint32_t i = 0; i < boxes.size(); ++i)
    {
        const SweepBox& box = boxes[i];
        Interval interval{0.0, 0.0, 0.0, 0.0, i, box.fixed};
        Bounds(box.centreX, box.halfX, interval.lowX, interval.highX);
        Bounds(box.centreY, box.halfY, interval.lowY, interval.highY);
        const bool finite = std::isfinite(interval.lowX) && std::isfinite(interval.highX) &&
                            std::isfinite(interval.lowY) && std::isfinite(interval.highY);
        if (box.anywhere || !finite)
            m_anywhere.push_back(i);
        else
            m_intervals.push_back(interval);
    }
    Sweep();
    PairAnywhere(boxes);
    SortPairs(static_cast<uint32_t>(boxes.size()));
    return m_pairs;
}

void BroadPhase::Sweep()
{
    std::sort(m_intervals.begin(), m_intervals.end(),
              [](const Interval& a, const Interval& b) { return a.lowX < b.lowX; });
    for (size_t a = 0; a < m_intervals.size(); ++a)
    {
        const Interval& left = m_intervals[a];
        for (size_t b = a + 1; b < m_intervals.size() && m_intervals[b].lowX <= left.highX; ++b)
        {
            const Interval& right = m_intervals[b];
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
