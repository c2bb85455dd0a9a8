#pragma once

#include <algorithm>
#include <unordered_set>
#include <vector>

// Addresses of objects taken out of a table whose entries are removed later, in one pass for
// all of them: removing many objects one by one would otherwise scan the table once each.
// The addresses are only compared, never followed, since the objects may be gone by then.
class PendingRemovals
{
public:
    void Add(const void* object)
    {
        if (Contains(object))
            return;
        m_list.push_back(object);
        if (!m_set.empty())
            m_set.insert(object);
        else if (m_list.size() > kListed)
            m_set.insert(m_list.begin(), m_list.end());
    }
    // A few addresses (one body destroyed between two steps) are compared in turn, which costs
    // less than hashing.
    bool Contains(const void* object) const
    {
        return m_set.empty() ? std::find(m_list.begin(), m_list.end(), object) != m_list.end()
                             : m_set.count(object) != 0;
    }
    // Calls pass(isPending), isPending(address) telling whether the address was added. With
    // one address it is a plain comparison, so that one removal costs no more than a scan for
    // that one object.
    template <class Pass> void Apply(Pass pass) const
    {
        if (m_list.size() == 1)
            pass([only = m_list.front()](const void* object) { return object == only; });
        else
            pass([this](const void* object) { return Contains(object); });
    }
    bool Empty() const { return m_list.empty(); }
    void Clear()
    {
        m_list.clear();
        if (!m_set.empty())
            m_set.clear();
    }
    friend void swap(PendingRemovals& a, PendingRemovals& b) noexcept
    {
        a.m_list.swap(b.m_list);
        a.m_set.swap(b.m_set);
    }

private:
    static constexpr size_t kListed = 4;
    std::vector<const void*> m_list;
    std::unordered_set<const void*> m_set; // every listed address, once there are many
};
