// Archetype files read into a detached template, placed into the level as live
// entities, played for a few frames, saved and read back.
#include "FuzzWorld.h"
#include "RegistrySeeds.h"

#include "entities/Entity.h"
#include "entities/FactorySys.h"

namespace
{
const char* const kArchetype = "Assets/Data/Archetypes/Fuzz.xml";
const char* const kSaved = "Assets/Data/Archetypes/Saved.xml";

EntityFamily NewTemplate()
{
    return EntityFamily(new Entity(false, ""));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    const std::string seed = fuzz::RegistrySeedPath(*argc, *argv);
    fuzz::World world;
    if (!seed.empty() && world.StartEngine())
        fuzz::FamilyWithEveryComponent()->SaveArchetype(seed);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::World world;
    if (!world.StartEngine())
        return 0;
    EntityFamily archetype = NewTemplate();
    if (!archetype->LoadArchetype(world.Write(kArchetype, data, size)))
        return 0;
    FactorySys::Instance()->InstantiateArchetype(*archetype);
    FactorySys::Instance()->InstantiateArchetype(*archetype);
    world.RunFrames(2);
    const std::string saved = (world.Assets().Root() / kSaved).string();
    if (archetype->SaveArchetype(saved))
    {
        EntityFamily reread = NewTemplate();
        if (reread->LoadArchetype(saved))
            FactorySys::Instance()->InstantiateArchetype(*reread);
        world.RunFrames(1);
    }
    return 0;
}
