#pragma once

#include <cstdint>
#include <string>

namespace test
{
// The bytes of a PNG of `width` x `height` pixels; pixel (x, y) is `Rgba(x, y)`.
std::string PngBytes(int width, int height);
uint32_t Rgba(int x, int y);

// A small valid PNG whose header then claims `width` x `height` pixels.
std::string PngClaimingSize(uint32_t width, uint32_t height);
} // namespace test
