// Level files read through the factory into live entities, with every registered
// component, then played for a few frames, saved and read back.
#include "FuzzWorld.h"
#include "RegistrySeeds.h"

#include "engine/Serializer.h"
#include "entities/FactorySys.h"

namespace
{
const char* const kLevel = "Assets/Data/Levels/Fuzz.xml";
const char* const kSaved = "Assets/Data/Levels/Saved.xml";

bool ReadLevel(const std::string& path)
{
    Serializer* serializer = Serializer::Instance();
    return serializer->Load(path) && FactorySys::Instance()->ReadScene(serializer->Document().child("scene"));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    const std::string seed = fuzz::RegistrySeedPath(*argc, *argv);
    fuzz::World world;
    if (!seed.empty() && world.StartEngine())
    {
        FactorySys::Instance()->InstantiateArchetype(*fuzz::FamilyWithEveryComponent());
        FactorySys::Instance()->SaveLevel(seed);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::World world;
    if (!world.StartEngine())
        return 0;
    if (!ReadLevel(world.Write(kLevel, data, size)))
        return 0;
    world.RunFrames(3);
    const std::string saved = (world.Assets().Root() / kSaved).string();
    if (FactorySys::Instance()->SaveLevel(saved))
    {
        FactorySys::Instance()->Clear(false);
        ReadLevel(saved);
        world.RunFrames(1);
    }
    return 0;
}
