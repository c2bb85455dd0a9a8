/*
 * Keeps scripts by owner id in a component table and adds one rule of its own, removal by kind.
 * Remove depends on the table's order within an id, since the first entry of the kind is the one
 * dropped.
 */
#include "scripts/ScriptRegistry.h"

#include "scripts/Script.h"

#include <algorithm>

void ScriptRegistry::Add(int32_t ownerId, Script* script)
{
    m_entries.Add(ownerId, script);
}

void ScriptRegistry::Remove(int32_t ownerId, const Script& script)
{
    const auto [first, last] = m_entries.equal_range(ownerId);
    const auto sameKind =
        std::find_if(first, last,
                     [&script](const auto& entry)
                     { return entry.second && entry.second->m_scriptKind == script.m_scriptKind; });
    // Without this test an unregistered script would push out a registered one of its kind.
    const bool listed =
        std::any_of(first, last, [&script](const auto& entry) { return entry.second == &script; });
    if (sameKind == last || !listed)
        return;
    // The first entry of the kind goes; when it was another script's, that script takes
    // over this one's place.
    Script* const firstOfKind = sameKind->second;
    // With A before B, removing B first puts A in B's place, then drops A's earlier entry.
    if (firstOfKind != &script)
        m_entries.Replace(ownerId, &script, firstOfKind);
    m_entries.Remove(ownerId, firstOfKind);
}

void ScriptRegistry::Clear()
{
    m_entries.Clear();
}

void ScriptRegistry::ForEach(const std::function<void(Script&)>& visit)
{
    m_entries.ForEach(visit);
}

std::vector<std::pair<int32_t, Script*>> ScriptRegistry::Entries() const
{
    std::vector<std::pair<int32_t, Script*>> live;
    // Entries can hold a null script, which callers must not receive.
    for (const auto& entry : m_entries)
        if (entry.second)
            live.push_back(entry);
    return live;
}

size_t ScriptRegistry::Size() const
{
    return m_entries.size();
}
