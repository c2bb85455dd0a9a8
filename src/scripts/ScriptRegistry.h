#pragma once

#include "entities/ComponentTable.h"

#include <cstdint>
#include <functional>
#include <vector>

class Script;

// Live scripts by owner entity id, walked in ascending id; scripts of one id keep their
// insertion order. Scripts may add, remove or clear entries from inside a walk (an
// entity destroyed by a script, a level loaded by one): the walk never meets a removed
// script, and the removed entries are dropped once the outermost walk is over.
class ScriptRegistry
{
public:
    void Add(int32_t ownerId, Script* script);
    // Erases the first entry of `ownerId` whose script has the same kind as `script`
    // (by kind, not by object). When that entry belonged to another script of the
    // kind, that script takes over `script`'s entry, so that no entry is left pointing
    // at a script about to be destroyed. Nothing happens when `script` has no entry.
    void Remove(int32_t ownerId, const Script& script);
    void Clear();

    // Calls `visit` on every script in registry order.
    void ForEach(const std::function<void(Script&)>& visit);

    // The live entries in registry order (for tests and the editor).
    std::vector<std::pair<int32_t, Script*>> Entries() const;
    size_t Size() const;

private:
    ComponentTable<Script> m_entries;
};
