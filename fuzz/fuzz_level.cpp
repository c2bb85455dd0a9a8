// Level files read through the factory into live entities, with every registered
// component, then played for a few frames, saved and read back.
#include "FuzzWorld.h"
#include "RegistrySeeds.h"

#include "entities/FactorySys.h"
#include "scripts/GameLogic.h"

namespace
{
const char* const kLevel = "Assets/Data/Levels/Fuzz.xml";
const char* const kSaved = "Assets/Data/Levels/Saved.xml";

// The way the game loads a level: the whole file checked, then read and started.
bool LoadLevel(const std::string& path)
{
    if (!GameLogic::Instance()->LoadLevel(path))
        return false;
    GameLogic::Instance()->Init();
    return true;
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
    world.AddSampleResources();
    if (!world.StartEngine() || !LoadLevel(world.Write(kLevel, data, size)))
        return 0;
    world.RunFrames(3);
    const std::string saved = (world.Assets().Root() / kSaved).string();
    if (FactorySys::Instance()->SaveLevel(saved) && LoadLevel(saved))
        world.RunFrames(1);
    return 0;
}
