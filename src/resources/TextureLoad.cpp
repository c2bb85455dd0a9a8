/*
 * Decodes one image file, dropping any partial pixels and size when that fails.
 */
#include "resources/TextureLoad.h"

#include "graphics/GraphicsSys.h"

void TextureLoad::Work()
{
    if (!GraphicsSys::DecodeSpritesheet(m_path, m_pixels, m_width, m_height, m_error))
    {
        m_pixels.clear();
        m_width = 0;
        m_height = 0;
    }
}
