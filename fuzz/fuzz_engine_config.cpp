// The engine configuration: the whole start-up it steers, a few frames and the shutdown.
#include "FuzzWorld.h"

#include "app/Engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (fuzz::NamesParentFolder(data, size))
        return -1;
    fuzz::World world;
    world.Write(Engine::kConfigPath, data, size);
    if (world.StartEngine())
        world.RunFrames(2);
    return 0;
}
