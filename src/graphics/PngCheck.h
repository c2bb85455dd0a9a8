#pragma once

#include <cstdint>
#include <span>

// True for the PNG files stb_image must not be given, though they may look well-formed up
// to their damage:
// - a chunk before the end chunk claims more bytes than the file holds (the decoder sets
//   memory aside for an image data chunk's claimed length before it reads the chunk, so a
//   damaged file could ask for gigabytes);
// - an empty image data chunk comes before any image data (the decoder then copies from
//   a null buffer).
// Anything that is not a PNG file gives false.
bool IsUnsafePng(std::span<const uint8_t> bytes);
