#pragma once

#include <cstdint>
#include <span>

// True when a PNG file has a chunk, before its end chunk, that claims more bytes than
// the file holds. stb_image sets memory aside for an image data chunk's claimed length
// before it reads the chunk, so a damaged file could ask for gigabytes. Anything that is
// not a PNG file gives false.
bool PngChunkOverrunsFile(std::span<const uint8_t> bytes);
