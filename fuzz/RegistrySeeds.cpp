#include "RegistrySeeds.h"

#include "FuzzWorld.h"
#include "entities/ComponentRegistry.h"

#include <filesystem>

namespace fuzz
{
namespace
{
void AddEveryRegisteredComponent(Entity& entity)
{
    // Twice: some components need another to be present first (a camera behaviour its camera).
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& [typeName, prototype] : g_componentRegistry)
            entity.AddComponent(typeName);
}
} // namespace

EntityFamily FamilyWithEveryComponent()
{
    EntityFamily root(new Entity(false, "Everything"));
    auto* child = new Entity(false, "Child");
    AddEveryRegisteredComponent(*root);
    AddEveryRegisteredComponent(*child);
    root->AddChild(child);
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
