#include "physics/PairList.h"

#include <algorithm>
#include <utility>

namespace
{
constexpr size_t kMinimumSlots = 64;
// Below one key in this many slots, Clear blanks the keys one by one.
constexpr size_t kSparseClear = 16;
constexpr size_t kNoSlot = ~size_t{0};
} // namespace

PairList::Key PairList::KeyOf(const Entity* first, const Entity* second)
{
    const auto a = reinterpret_cast<uintptr_t>(first);
    const auto b = reinterpret_cast<uintptr_t>(second);
    return {std::min(a, b), std::max(a, b)};
}

size_t PairList::SlotOf(const Key& key) const
{
    uint64_t hash = (key.low * 0x9E3779B97F4A7C15ull) ^ (key.high * 0xC2B2AE3D27D4EB4Full);
    // Multiplying a 16-byte-aligned address leaves its low four bits zero, and the mask keeps just
    // the low bits, so upper bits are folded in.
    hash ^= hash >> 29;
    return static_cast<size_t>(hash) & (m_slots.size() - 1);
}

bool PairList::InsertKey(const Key& key)
{
    // Kept at most half full, so probes stay short and there is always an empty slot.
    if ((m_keyCount + 1) * 2 > m_slots.size())
        Rehash(std::max(kMinimumSlots, m_slots.size() * 2));
    for (size_t slot = SlotOf(key);; slot = (slot + 1) & (m_slots.size() - 1))
    {
        if (m_slots[slot] == key)
            return false;
        if (m_slots[slot] == Key{})
        {
            m_slots[slot] = key;
            ++m_keyCount;
            return true;
        }
    }
}

void PairList::Rehash(size_t slotCount)
{
    m_slots.assign(slotCount, Key{});
    m_keyCount = 0;
    for (const EntityPair& pair : m_pairs)
        if (pair != EntityPair{})
            InsertKey(KeyOf(pair.first, pair.second));
}

bool PairList::Add(Entity* first, Entity* second)
{
    Settle();
    if (!InsertKey(KeyOf(first, second)))
        return false;
    m_pairs.push_back({first, second});
    return true;
}

bool PairList::Contains(const Entity* first, const Entity* second) const
{
    Settle();
    return m_keyCount != 0 && FindSlot(KeyOf(first, second)) != kNoSlot;
}

void PairList::Clear()
{
    m_removed.Clear();
    // A table grown by a crowded step stays large; a few keys are found and blanked rather
    // than the whole table filled every step. Found first, blanked after: blanking one key
    // would cut the probe sequence of a later one in its cluster.
    if (m_keyCount != 0 && m_keyCount * kSparseClear < m_slots.size())
    {
        std::vector<size_t>& slots = m_clearedSlots;
        slots.clear();
        for (const EntityPair& pair : m_pairs)
            if (pair != EntityPair{})
                if (const size_t slot = FindSlot(KeyOf(pair.first, pair.second)); slot != kNoSlot)
                    slots.push_back(slot);
        for (const size_t slot : slots)
            m_slots[slot] = Key{};
    }
    else if (m_keyCount != 0)
        std::fill(m_slots.begin(), m_slots.end(), Key{});
    m_pairs.clear();
    m_keyCount = 0;
}

size_t PairList::FindSlot(const Key& key) const
{
    for (size_t slot = SlotOf(key);; slot = (slot + 1) & (m_slots.size() - 1))
    {
        if (m_slots[slot] == key)
            return slot;
        if (m_slots[slot] == Key{})
            return kNoSlot;
    }
}

void PairList::EraseKey(const Key& key) const
{
    const size_t mask = m_slots.size() - 1;
    size_t hole = SlotOf(key);
    while (!(m_slots[hole] == key))
    {
        if (m_slots[hole] == Key{})
            return;
        hole = (hole + 1) & mask;
    }
    // Linear probing: pull later keys of the cluster back into the hole unless their home
    // slot lies after the hole, so that every key stays reachable from its home.
    for (size_t next = (hole + 1) & mask; !(m_slots[next] == Key{}); next = (next + 1) & mask)
    {
        const size_t home = SlotOf(m_slots[next]);
        const bool homeAfterHole =
            hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
        if (homeAfterHole)
            continue;
        m_slots[hole] = m_slots[next];
        hole = next;
    }
    m_slots[hole] = Key{};
    --m_keyCount;
}

bool PairList::Forget(const Entity* entity)
{
    Settle();
    bool named = false;
    for (EntityPair& pair : m_pairs)
    {
        if (pair.first != entity && pair.second != entity)
            continue;
        EraseKey(KeyOf(pair.first, pair.second));
        pair = {};
        named = true;
    }
    return named;
}

void PairList::Compact()
{
    Settle();
    std::erase(m_pairs, EntityPair{});
}

void PairList::RemoveNow() const
{
    m_removed.Apply(
        [this](auto isRemoved)
        {
            std::erase_if(m_pairs,
                          [this, &isRemoved](const EntityPair& pair)
                          {
                              if (!isRemoved(pair.first) && !isRemoved(pair.second))
                                  return false;
                              EraseKey(KeyOf(pair.first, pair.second));
                              return true;
                          });
        });
    m_removed.Clear();
}

void swap(PairList& a, PairList& b) noexcept
{
    std::swap(a.m_pairs, b.m_pairs);
    std::swap(a.m_slots, b.m_slots);
    std::swap(a.m_keyCount, b.m_keyCount);
    swap(a.m_removed, b.m_removed);
}
