#include "Colour.h"

#include <cmath>

namespace art
{
namespace
{
std::uint8_t Lerp(std::uint8_t a, std::uint8_t b, float t)
{
    return std::uint8_t(std::clamp(std::lround(a + (b - a) * t), 0L, 255L));
}
} // namespace

Rgba Mix(Rgba from, Rgba to, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return Rgba(Lerp(from.r, to.r, t), Lerp(from.g, to.g, t), Lerp(from.b, to.b, t), Lerp(from.a, to.a, t));
}

Rgba Shade(Rgba colour, float amount)
{
    // Darkening leans towards a cool purple and lightening towards a warm cream, which keeps
    // shaded pixel art from turning grey.
    const Rgba dark(27, 20, 38, colour.a);
    const Rgba light(255, 246, 220, colour.a);
    return amount >= 0 ? Mix(colour, dark, amount) : Mix(colour, light, -amount);
}
} // namespace art
