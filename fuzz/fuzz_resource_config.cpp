// The resource configuration: the scan of the folders it names at start-up, a few
// frames, and a reload of every kind.
#include "FuzzWorld.h"

#include "resources/ResourceManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (fuzz::NamesParentFolder(data, size))
        return -1;
    fuzz::World world(fuzz::Resources::Samples);
    world.Write("Assets/Configurations/ResourceConfig.xml", data, size);
    if (!world.StartEngine())
        return 0;
    world.RunFrames(1);
    ResourceManager* resources = ResourceManager::Instance();
    resources->ReloadAudio();
    resources->ReloadShaders();
    resources->ReloadSprites();
    resources->ReloadAnimations();
    resources->ReloadArchetypes();
    resources->ReloadLevelList();
    world.RunFrames(1);
    return 0;
}
