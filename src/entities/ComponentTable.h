#pragma once

#include <cstdint>
#include <iterator>

// Erases the entries of a system's component table (a multimap from owner id to component) that
// hold `component` under `uid`, and no others: ids restart per level, so a kept entity may share
// its id with an entity of the new level.
template <class Table, class Component>
void EraseComponentEntries(Table& table, int32_t uid, const Component* component)
{
    const auto [first, last] = table.equal_range(uid);
    for (auto entry = first; entry != last;)
        entry = entry->second == component ? table.erase(entry) : std::next(entry);
}
