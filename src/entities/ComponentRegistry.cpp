/*
 * Keeps the component prototypes by type name; filling the map runs the engine's set, then the
 * added sets in the order they were added.
 */
#include "entities/ComponentRegistry.h"

#include <algorithm>
#include <vector>

ComponentRegistry g_componentRegistry;

namespace
{
bool s_filled = false;

std::vector<ComponentSet>& AddedSets()
{
    static std::vector<ComponentSet> sets;
    return sets;
}
} // namespace

void RegisterAllComponents()
{
    RegisterEngineComponents();
    for (ComponentSet registerSet : AddedSets())
        registerSet();
    s_filled = true;
}

void AddComponentSet(ComponentSet registerSet)
{
    std::vector<ComponentSet>& sets = AddedSets();
    if (!registerSet || std::find(sets.begin(), sets.end(), registerSet) != sets.end())
        return;
    sets.push_back(registerSet);
    // While the map is empty the set only waits in the list, for RegisterAllComponents to run.
    if (!g_componentRegistry.empty())
        registerSet();
}

void RegisterComponent(const std::string& typeName, std::shared_ptr<GameComponent> prototype)
{
    g_componentRegistry[typeName] = std::move(prototype);
}

const GameComponent* FindPrototype(const std::string& typeName)
{
    const auto found = g_componentRegistry.find(typeName);
    // The pointer is borrowed: replacing the entry or clearing the registry may destroy the
    // prototype.
    return found == g_componentRegistry.end() ? nullptr : found->second.get();
}

void ClearComponentRegistry()
{
    g_componentRegistry.clear();
    s_filled = false;
}

bool ComponentRegistryFilled()
{
    return s_filled;
}
