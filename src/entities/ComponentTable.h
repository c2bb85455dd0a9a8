#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <unordered_map>
#include <unordered_set>

// A system's table of components: owner entity id -> component, walked in ascending id,
// entries of one id in the order they were added. Every system keeps its components in
// one of these, with the same verbs:
// - Add(id, c): enters c under id, unless it is there already.
// - Remove(id, c): takes out exactly c's entry and no other. Ids restart with every level,
//   so a kept entity may share its id with an entity of the new level; an entry that is
//   not under `id` (its owner was renumbered) is looked for under every id, so that no
//   entry outlives its component.
// - Forget(c): every entry of c, whatever its id (destructors, where the owner may be gone).
// - Clear(), ForEach(visit).
// - Revision(): changes with every entry added or removed, so a cache built from the
//   table can tell it is out of date (a count alone misses a removal and an addition).
// Changes during a ForEach are safe: entries added during a walk are not visited by it (a
// level loaded by a script must not see its scripts updated before they are started),
// removed entries are never visited and are dropped when the outermost walk ends. The read access below
// (begin/end, size, count, find) is container-like; outside a walk it shows live entries only.
template <class T> class ComponentTable
{
public:
    using Map = std::multimap<int32_t, T*>;
    using const_iterator = typename Map::const_iterator;

    bool Add(int32_t ownerId, T* component)
    {
        if (!component || Under(ownerId, component) != m_entries.end())
            return false;
        m_where.emplace(component, m_entries.emplace(ownerId, component));
        ++m_revision;
        if (m_walkDepth > 0)
            m_addedInWalk.insert(component);
        return true;
    }

    bool Remove(int32_t ownerId, const T* component)
    {
        if (!component)
            return false;
        auto entry = Under(ownerId, component);
        if (entry == m_entries.end())
            entry = Anywhere(component);
        if (entry == m_entries.end())
            return false;
        Erase(entry);
        return true;
    }

    void Forget(const T* component)
    {
        if (!component)
            return;
        for (auto entry = Anywhere(component); entry != m_entries.end(); entry = Anywhere(component))
            Erase(entry);
    }

    // Points the entry of `from` under `ownerId` at `to` instead (the script registry's
    // removal by kind hands an entry over this way).
    void Replace(int32_t ownerId, const T* from, T* to)
    {
        const auto entry = from ? Under(ownerId, from) : m_entries.end();
        if (entry == m_entries.end() || !to)
            return;
        Unindex(entry);
        entry->second = to;
        m_where.emplace(to, entry);
        ++m_revision;
    }

    void Clear()
    {
        if (m_walkDepth == 0)
        {
            m_entries.clear();
            m_where.clear();
            ++m_revision;
            return;
        }
        for (auto entry = m_entries.begin(); entry != m_entries.end(); ++entry)
            if (entry->second)
                Erase(entry);
    }

    // Calls visit(T&) on every entry in table order.
    template <class Visit> void ForEach(Visit&& visit)
    {
        // Multimap iterators survive insertions, and removals only null entries while a
        // walk runs, so the iterator below stays valid whatever `visit` does.
        ++m_walkDepth;
        for (auto entry = m_entries.begin(); entry != m_entries.end(); ++entry)
            if (entry->second && (m_addedInWalk.empty() || !m_addedInWalk.count(entry->second)))
                visit(*entry->second);
        if (--m_walkDepth > 0)
            return;
        m_addedInWalk.clear();
        if (m_removedInWalk > 0)
        {
            std::erase_if(m_entries, [](const auto& entry) { return entry.second == nullptr; });
            m_removedInWalk = 0;
        }
    }

    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }
    size_t size() const { return m_entries.size() - m_removedInWalk; }
    bool empty() const { return size() == 0; }
    uint64_t Revision() const { return m_revision; }
    size_t count(int32_t ownerId) const
    {
        const auto [first, last] = m_entries.equal_range(ownerId);
        return static_cast<size_t>(
            std::count_if(first, last, [](const auto& entry) { return entry.second; }));
    }
    std::pair<const_iterator, const_iterator> equal_range(int32_t ownerId) const
    {
        return m_entries.equal_range(ownerId);
    }
    // The first live entry under `ownerId`, or end().
    const_iterator find(int32_t ownerId) const
    {
        const auto [first, last] = m_entries.equal_range(ownerId);
        const auto found = std::find_if(first, last, [](const auto& entry) { return entry.second; });
        return found == last ? m_entries.end() : found;
    }

private:
    typename Map::iterator Under(int32_t ownerId, const T* component)
    {
        const auto [first, last] = m_entries.equal_range(ownerId);
        const auto found =
            std::find_if(first, last, [component](const auto& entry) { return entry.second == component; });
        return found == last ? m_entries.end() : found;
    }
    // The lowest-keyed entry of `component`, found through the index rather than a scan (a level's
    // unload forgets every sprite of a large layer).
    typename Map::iterator Anywhere(const T* component)
    {
        const auto [first, last] = m_where.equal_range(component);
        auto best = m_entries.end();
        for (auto at = first; at != last; ++at)
            if (best == m_entries.end() || Before(at->second, best))
                best = at->second;
        return best;
    }
    // Table order of two entries: by id, then by insertion within an id.
    bool Before(typename Map::iterator a, typename Map::iterator b) const
    {
        if (a->first != b->first)
            return a->first < b->first;
        for (auto at = a; at != m_entries.end() && at->first == a->first; ++at)
            if (at == b)
                return true;
        return false;
    }
    void Unindex(typename Map::iterator entry)
    {
        const auto [first, last] = m_where.equal_range(entry->second);
        for (auto at = first; at != last; ++at)
            if (at->second == entry)
            {
                m_where.erase(at);
                return;
            }
    }
    void Erase(typename Map::iterator entry)
    {
        Unindex(entry);
        ++m_revision;
        if (m_walkDepth == 0)
        {
            m_entries.erase(entry);
            return;
        }
        entry->second = nullptr;
        ++m_removedInWalk;
    }

    Map m_entries; // a null component marks an entry removed during a walk
    // Component -> its live entries (a component may sit under more than one id).
    std::unordered_multimap<const T*, typename Map::iterator> m_where;
    int m_walkDepth = 0;
    size_t m_removedInWalk = 0; // entries nulled by the running walk
    uint64_t m_revision = 0;
    std::unordered_set<const T*> m_addedInWalk; // entered while a walk runs: that walk skips them
};
