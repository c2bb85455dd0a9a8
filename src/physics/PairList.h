#pragma once

#include "physics/PendingRemovals.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Entity;

// The owners of the two bodies of an overlapping pair, in pair order.
struct EntityPair
{
    Entity* first = nullptr;
    Entity* second = nullptr;

    friend bool operator==(const EntityPair&, const EntityPair&) = default;
};

// A list of entity pairs in the order they were found, with a membership test that
// ignores the order within a pair. Membership is a flat hash set beside the list, so
// that neither adding nor asking costs a scan, and storage is kept across Clear().
class PairList
{
public:
    // Appends the pair unless the list already holds the same two entities in either
    // order; true when appended.
    bool Add(Entity* first, Entity* second);
    bool Contains(const Entity* first, const Entity* second) const;
    bool Contains(const EntityPair& pair) const { return Contains(pair.first, pair.second); }
    // Empties the list; the storage is kept.
    void Clear();
    // Every pair naming `entity` leaves the membership set and is blanked in place (both
    // entities null), so that a walk over the list in progress keeps its positions.
    // Returns whether any pair named it.
    bool Forget(const Entity* entity);
    // Removes the blanked pairs.
    void Compact();
    // Every pair naming `entity` leaves the list, the others keeping their order: Forget and
    // Compact in one, except that the pairs go when the list is next used, in one pass for
    // every entity removed since (unloading many entities would otherwise scan it once each).
    void Remove(const Entity* entity)
    {
        if (entity)
            m_removed.Add(entity);
    }

    size_t Size() const
    {
        Settle();
        return m_pairs.size();
    }
    bool Empty() const { return Size() == 0; }
    const EntityPair& operator[](size_t index) const
    {
        Settle();
        return m_pairs[index];
    }
    const std::vector<EntityPair>& Pairs() const
    {
        Settle();
        return m_pairs;
    }

    friend void swap(PairList& a, PairList& b) noexcept;

private:
    struct Key
    {
        uintptr_t low = 0;
        uintptr_t high = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };

    static Key KeyOf(const Entity* first, const Entity* second);
    size_t SlotOf(const Key& key) const;
    bool InsertKey(const Key& key);
    void EraseKey(const Key& key) const;
    // The slot holding `key`, or ~0 when it is not in the table.
    size_t FindSlot(const Key& key) const;
    void Rehash(size_t slotCount);
    void Settle() const
    {
        if (!m_removed.Empty())
            RemoveNow();
    }
    void RemoveNow() const;

    // Mutable: removed entities' pairs are only taken out when the list is next read.
    mutable std::vector<EntityPair> m_pairs;
    mutable std::vector<Key> m_slots; // open addressing; a zero key marks an empty slot
    mutable size_t m_keyCount = 0;
    mutable PendingRemovals m_removed;
    std::vector<size_t> m_clearedSlots; // scratch of Clear, kept for its storage
};
