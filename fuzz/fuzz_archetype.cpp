// Archetype files read by the resource manager's scan into detached templates, placed
// into the level as live entities, played for a few frames, saved and read back.
#include "FuzzWorld.h"
#include "RegistrySeeds.h"

#include "entities/Entity.h"
#include "entities/FactorySys.h"
#include "resources/Archetype.h"
#include "resources/ResourceManager.h"

namespace
{
// Saves a registry seed once at start, then takes each input from file to template to live
// entities and back to a file. The second load goes through an entity made here, not through the
// scan.
const char* const kArchetype = "Assets/Data/Archetypes/Fuzz.xml";
const char* const kSaved = "Assets/Data/Archetypes/Saved.xml";

EntityFamily NewTemplate()
{
    return EntityFamily(new Entity(false, ""));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Resolved before the world is made: a relative corpus folder counts from the working
    // directory, which the world moves to its own tree.
    const std::string seed = fuzz::RegistrySeedPath(*argc, *argv);
    fuzz::World world;
    if (!seed.empty() && world.StartEngine())
        fuzz::FamilyWithEveryComponent()->SaveArchetype(seed);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input world(fuzz::Resources::Samples);
    world.Write(kArchetype, data, size);
    if (!world.StartEngine())
        return 0;
    const auto& archetypes = ResourceManager::Instance()->Archetypes();
    const auto found = archetypes.find("Fuzz");
    // Input the scan made no archetype of ends here.
    if (found == archetypes.end())
        return 0;
    const Archetype& archetype = *found->second;
    // Twice, so that two instances of one template play side by side.
    archetype.Instantiate();
    archetype.Instantiate();
    world.RunFrames(2);
    const std::string saved = (world.Root() / kSaved).string();
    if (archetype.m_template->SaveArchetype(saved))
    {
        EntityFamily reread = NewTemplate();
        if (reread->LoadArchetype(saved))
            FactorySys::Instance()->InstantiateArchetype(*reread);
        // Runs even when the reload failed.
        world.RunFrames(1);
    }
    return 0;
}
