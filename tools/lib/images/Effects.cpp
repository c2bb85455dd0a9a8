#include "../Palette.h"
#include "Common.h"
#include "Images.h"

#include <cmath>

namespace content::images
{
namespace
{
using art::Canvas;
using art::Rgba;
using namespace palette;

constexpr int kCell = 16;

// Soft round glow, white so emitters can tint it.
Canvas Glow(float radius)
{
    Canvas c(kCell, kCell);
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x)
        {
            const float d = std::hypot(x + 0.5f - 8, y + 0.5f - 8) / radius;
            if (d < 1)
                c.Set(x, y,
                      Rgba(255, 255, 255,
                           std::uint8_t(255 * (d < 0.45f   ? 1
                                               : d < 0.75f ? 0.6f
                                                           : 0.25f))));
        }
    return c;
}
} // namespace

void MakeEffects(ContentWriter& writer)
{
    // One sheet of particle cells; each animation is a single cell, since every particle of
    // an emitter shows the same frame.
    SpriteSheet sheet("Particles", kCell, kCell, 8, 1);
    std::vector<std::pair<const char*, Canvas>> cells;

    Canvas rain(kCell, kCell);
    rain.ThickLine(9, 1, 7, 14, 1.6f, Rgba::Hex(0xbfe8ff, 220));
    rain.Set(8, 3, kWhite);
    cells.push_back({"ParticleRain", rain});

    Canvas snow(kCell, kCell);
    for (int k = 0; k < 3; ++k)
    {
        const float a = k * 3.14159265f / 3;
        snow.ThickLine(8 - std::cos(a) * 5, 8 - std::sin(a) * 5, 8 + std::cos(a) * 5, 8 + std::sin(a) * 5,
                       1.2f, kWhite);
    }
    snow.FillEllipse(8, 8, 2, 2, kSnow.light);
    snow.Outline(Rgba::Hex(0x8fa6c8, 180));
    cells.push_back({"ParticleSnow", snow});

    Canvas bubble(kCell, kCell);
    bubble.FillEllipse(8, 8, 6, 6, Rgba::Hex(0x8fd2ff, 230));
    bubble.FillEllipse(8, 8, 4.8f, 4.8f, Rgba::Hex(0xdff6ff, 90));
    bubble.FillRect(5, 5, 2, 2, kWhite);
    cells.push_back({"ParticleBubble", bubble});

    Canvas ember(kCell, kCell);
    DrawFlame(ember, 8, 14, 12, 4, 0.8f);
    cells.push_back({"ParticleEmber", ember});

    Canvas spark(kCell, kCell);
    DrawTwinkle(spark, 8, 8, 6, kBrass.light);
    DrawTwinkle(spark, 8, 8, 2, kWhite);
    cells.push_back({"ParticleSpark", spark});

    Canvas leaf(kCell, kCell);
    leaf.FillPolygon({{3, 12}, {6, 4}, {13, 3}, {10, 10}}, kLeaf.mid);
    leaf.Line(4, 12, 11, 5, kLeaf.light);
    leaf.Outline(kOutline);
    cells.push_back({"ParticleLeaf", leaf});

    Canvas smoke(kCell, kCell);
    smoke.FillEllipse(6, 9, 4.5f, 4, Rgba::Hex(0xc8c8d8, 150));
    smoke.FillEllipse(10, 7, 4.5f, 4.5f, Rgba::Hex(0xe0e0ec, 150));
    smoke.FillEllipse(9, 11, 4, 3, Rgba::Hex(0xb0b0c4, 150));
    cells.push_back({"ParticleSmoke", smoke});

    cells.push_back({"ParticleGlow", Glow(7.5f)});

    for (size_t i = 0; i < cells.size(); ++i)
    {
        sheet.Put(int(i), 0, cells[i].second);
        writer.WriteAnimation("Particles", cells[i].first, sheet.Name(), {sheet.Cell(int(i), 0)});
    }
    sheet.Write(writer, "Effects");
}

void MakeEngineTextures(ContentWriter& writer)
{
    const char* folder = "Engine";
    // The editing grid: drawn over 2048 × 2048 world units with lines every 128 units, so
    // a 256-pixel picture has a line every 16 pixels; every fourth line is stronger.
    Canvas grid(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
        {
            const bool major = x % 64 == 0 || y % 64 == 0;
            const bool minor = x % 16 == 0 || y % 16 == 0;
            if (major)
                grid.Set(x, y, Rgba::Hex(0x3cff6a));
            else if (minor)
                grid.Set(x, y, Rgba::Hex(0x3cff6a, 150));
        }
    writer.WriteSprite(folder, "GreenBox", grid);

    writer.WriteSprite(folder, "MaskWhite", Canvas(4, 4, Rgba(255, 255, 255, 255)));

    // A storm vignette: full light in the middle, darker towards the edges and the top.
    Canvas gradient(128, 72);
    for (int y = 0; y < 72; ++y)
        for (int x = 0; x < 128; ++x)
        {
            const float dx = (x + 0.5f - 64) / 64, dy = (y + 0.5f - 40) / 40;
            const float v =
                std::clamp(1.0f - 0.45f * (dx * dx + dy * dy) - (y < 20 ? (20 - y) * 0.012f : 0), 0.3f, 1.0f);
            const std::uint8_t g = std::uint8_t(std::lround(v * 255));
            gradient.Set(x, y, Rgba(g, g, g, 255));
        }
    writer.WriteSprite(folder, "MaskGradient", gradient);
    writer.WriteAnimation(folder, "MaskGradient", "MaskGradient", {Frame{0, 0, 1, 1}});

    // What a sprite without animations and an emitter without a sheet show: a soft white
    // disc that tints well.
    Canvas disc(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
        {
            const float d = std::hypot(x + 0.5f - 16, y + 0.5f - 16) / 15;
            if (d < 1)
                disc.Set(x, y, Rgba(255, 255, 255, std::uint8_t(d < 0.6f ? 255 : d < 0.85f ? 170 : 80)));
        }
    writer.WriteSprite(folder, "Default", disc);
    writer.WriteAnimation(folder, "Default", "Default", {Frame{0, 0, 1, 1}});
}
} // namespace content::images
