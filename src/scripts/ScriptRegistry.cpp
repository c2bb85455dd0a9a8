#include "scripts/ScriptRegistry.h"

#include "scripts/Script.h"

#include <algorithm>

void ScriptRegistry::Add(int32_t ownerId, Script* script)
{
    m_entries.emplace(ownerId, script);
}

void ScriptRegistry::Remove(int32_t ownerId, const Script& script)
{
    const auto [first, last] = m_entries.equal_range(ownerId);
    const auto sameKind =
        std::find_if(first, last,
                     [&script](const auto& entry)
                     { return entry.second && entry.second->m_scriptKind == script.m_scriptKind; });
    const auto own =
        std::find_if(first, last, [&script](const auto& entry) { return entry.second == &script; });
    if (sameKind == last || own == last)
        return;
    if (own != sameKind)
        own->second = sameKind->second;
    Erase(sameKind);
}

void ScriptRegistry::Clear()
{
    if (m_walkDepth == 0)
    {
        m_entries.clear();
        return;
    }
    for (auto& entry : m_entries)
        entry.second = nullptr;
}

void ScriptRegistry::ForEach(const std::function<void(Script&)>& visit)
{
    // Iterators of a multimap survive insertions, and removals only null entries while
    // a walk is running, so the iterator below stays valid whatever `visit` does.
    ++m_walkDepth;
    for (auto entry = m_entries.begin(); entry != m_entries.end(); ++entry)
        if (entry->second)
            visit(*entry->second);
    if (--m_walkDepth == 0)
        DropRemovedEntries();
}

std::vector<std::pair<int32_t, Script*>> ScriptRegistry::Entries() const
{
    std::vector<std::pair<int32_t, Script*>> live;
    for (const auto& entry : m_entries)
        if (entry.second)
            live.push_back(entry);
    return live;
}

size_t ScriptRegistry::Size() const
{
    return static_cast<size_t>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const auto& entry) { return entry.second; }));
}

void ScriptRegistry::Erase(Table::iterator entry)
{
    if (m_walkDepth == 0)
        m_entries.erase(entry);
    else
        entry->second = nullptr;
}

void ScriptRegistry::DropRemovedEntries()
{
    std::erase_if(m_entries, [](const auto& entry) { return entry.second == nullptr; });
}
