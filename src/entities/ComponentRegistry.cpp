/*
 * Keeps the program's component prototypes by name: entering a name again releases the registry's
 * hold on the earlier prototype, and lookups lend a pointer without ownership.
 */
#include "entities/ComponentRegistry.h"

ComponentRegistry g_componentRegistry;

void RegisterComponent(const std::string& typeName, std::shared_ptr<GameComponent> prototype)
{
    g_componentRegistry[typeName] = std::move(prototype);
}

const GameComponent* FindPrototype(const std::string& typeName)
{
    const auto found = g_componentRegistry.find(typeName);
    return found == g_componentRegistry.end() ? nullptr : found->second.get();
}

void ClearComponentRegistry()
{
    g_componentRegistry.clear();
}
