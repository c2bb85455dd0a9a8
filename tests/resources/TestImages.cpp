#include "resources/TestImages.h"

#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace test
{
uint32_t Rgba(int x, int y)
{
    return static_cast<uint32_t>(x * 40) | static_cast<uint32_t>(y * 40) << 8 | 0x80u << 16 | 0xFFu << 24;
}

std::string PngBytes(int width, int height)
{
    std::vector<uint32_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(Rgba(x, y));
    int size = 0;
    unsigned char* png = stbi_write_png_to_mem(reinterpret_cast<const unsigned char*>(pixels.data()),
                                               width * 4, width, height, 4, &size);
    std::string bytes(reinterpret_cast<const char*>(png), static_cast<size_t>(size));
    STBIW_FREE(png);
    return bytes;
}

std::string PngClaimingSize(uint32_t width, uint32_t height)
{
    std::string png = PngBytes(2, 2);
    // IHDR's width and height, big-endian, follow the 8-byte signature and the chunk's
    // length and type; the chunk's CRC is not checked by the decoder.
    for (int i = 0; i < 4; ++i)
    {
        png[16 + i] = static_cast<char>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<char>(height >> (24 - 8 * i));
    }
    return png;
}
} // namespace test
