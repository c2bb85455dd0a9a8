#pragma once

#include <algorithm>
#include <cstdint>

namespace art
{
// One 8-bit RGBA pixel.
struct Rgba
{
    std::uint8_t r = 0, g = 0, b = 0, a = 0;

    constexpr Rgba() = default;
    constexpr Rgba(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha = 255)
        : r(red), g(green), b(blue), a(alpha)
    {
    }
    // From 0xRRGGBB.
    static constexpr Rgba Hex(std::uint32_t rgb, std::uint8_t alpha = 255)
    {
        return Rgba(std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb), alpha);
    }
    constexpr bool operator==(const Rgba&) const = default;
    constexpr bool Transparent() const { return a == 0; }
    constexpr Rgba WithAlpha(std::uint8_t alpha) const { return Rgba(r, g, b, alpha); }
};

// Linear mix of two colours, t in [0, 1] (alpha mixed too).
Rgba Mix(Rgba from, Rgba to, float t);
// Darker (amount > 0) or lighter (amount < 0) version, amount in [-1, 1].
Rgba Shade(Rgba colour, float amount);
} // namespace art
