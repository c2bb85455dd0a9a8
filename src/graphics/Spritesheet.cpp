#include "graphics/GraphicsSys.h"

void GraphicsSys::InitSpritesheet(const std::string&, uint32_t& texture, int32_t& width, int32_t& height)
{
    texture = 0;
    width = 0;
    height = 0;
}
