// Image files decoded by the texture loader (headless: decoded, never uploaded).
#include "FuzzWorld.h"

#include "graphics/GraphicsSys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input world;
    const std::string path = world.Write("Assets/Sprites/Fuzz.png", data, size);
    uint32_t texture = 0;
    int32_t width = 0;
    int32_t height = 0;
    GraphicsSys::InitSpritesheet(path, texture, width, height);
    // An image has both sides or none, and a headless run makes no texture.
    if (texture != 0 || width < 0 || height < 0 || (width == 0) != (height == 0))
        __builtin_trap();
    return 0;
}
