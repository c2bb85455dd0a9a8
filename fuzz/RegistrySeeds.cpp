#include "RegistrySeeds.h"

#include "FuzzWorld.h"
#include "entities/ComponentRegistry.h"

#include <filesystem>

namespace fuzz
{
namespace
{
bool FamilyHolds(const Entity& root, const std::string& typeName)
{
    if (root.GetComponent(typeName))
        return true;
    for (const Entity* child : root.m_children)
        if (child->GetComponent(typeName))
            return true;
    return false;
}

// On the first member that takes it, or else on a new child of its own (a second collider
// is refused, so every collider kind needs an entity of its own).
void AddSomewhere(Entity& root, const std::string& typeName)
{
    if (root.AddComponent(typeName) == Entity::kAdded)
        return;
    for (Entity* child : root.m_children)
        if (child->AddComponent(typeName) == Entity::kAdded)
            return;
    auto* child = new Entity(false, "Holder");
    if (child->AddComponent(typeName) == Entity::kAdded)
        root.AddChild(child);
    else
        delete child;
}
} // namespace

EntityFamily FamilyWithEveryComponent()
{
    EntityFamily root(new Entity(false, "Everything"));
    // Twice: some components need another to be present first (a camera behaviour its camera).
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& [typeName, prototype] : g_componentRegistry)
            if (!FamilyHolds(*root, typeName))
                AddSomewhere(*root, typeName);
    return root;
}

std::string RegistrySeedPath(int argc, char** argv)
{
    const std::string folder = FirstCorpusFolder(argc, argv);
    // Absolute: the targets work in a temporary folder of their own.
    return folder.empty() ? folder
                          : (std::filesystem::absolute(folder) / "registered_components.xml").string();
}
} // namespace fuzz
