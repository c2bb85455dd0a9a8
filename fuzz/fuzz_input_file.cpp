// The --input file as the game reads it: from a file, with its size bound and its byte
// order mark, then every event it yields handled by the window system.
#include "FuzzWorld.h"

#include "platform/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input world;
    const std::string path = world.Write("input.txt", data, size);
    platform::InputScript script;
    script.Load(path);
    if (!world.StartEngine())
        return 0;
    for (long long frame = 1; frame <= 3; ++frame)
    {
        script.PostFrame(frame);
        world.RunFrames(1);
    }
    return 0;
}
