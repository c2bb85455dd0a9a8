#pragma once

#include <unordered_set>

// Addresses of objects taken out of a table whose entries are removed later, in one pass for
// all of them: removing many objects one by one would otherwise scan the table once each.
// The addresses are only compared, never followed, since the objects may be gone by then.
class PendingRemovals
{
public:
    void Add(const void* object) { m_objects.insert(object); }
    bool Contains(const void* object) const { return m_objects.count(object) != 0; }
    bool Empty() const { return m_objects.empty(); }
    void Clear() { m_objects.clear(); }

private:
    std::unordered_set<const void*> m_objects;
};
