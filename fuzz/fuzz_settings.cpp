// The settings file read at start-up: whatever it holds, the values read are usable
// (volumes from 0 to 1), and what Save writes reads back as the same values.
#include "FuzzWorld.h"

#include "app/Settings.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input world;
    const std::string path = world.Write("config/tolvara/settings.xml", data, size);
    const settings::Values read = settings::Load(path);
    for (float volume : {read.musicVolume, read.effectsVolume})
        if (!(volume >= 0.0f && volume <= 1.0f))
            std::abort();
    if (!settings::Save(read, path))
        return 0;
    const settings::Values again = settings::Load(path);
    if (again.fullscreen != read.fullscreen || again.muted != read.muted ||
        again.musicVolume != read.musicVolume || again.effectsVolume != read.effectsVolume)
        std::abort();
    return 0;
}
