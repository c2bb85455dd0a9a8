/*
 * Paints the parallax background layers in code and writes each one as a single-frame strip. Ridge
 * lines are built from whole-period waves and loose shapes go through Wrapped, so the left and
 * right edges of a layer meet when copies stand side by side. Random placement uses fixed seeds,
 * one for each scattered layer. The same painters serve two outputs: MakeBackgrounds writes the
 * layers separately, and Landscape stacks four of them into one picture.
 */
#include "../Palette.h"
#include "../Random.h"
#include "Common.h"
#include "Images.h"

#include <cmath>
#include <functional>

namespace content::images
{
namespace
{
using art::Canvas;
using art::Ramp;
using art::Rgba;
using namespace palette;

// Parallax layers are drawn at a quarter of 1920 × 1080 and repeat left to right, so two
// copies can leapfrog behind the camera.
constexpr int kW = 480, kH = 270;
constexpr float kTau = 6.2831853f;
const char* kFolder = "Backgrounds";

// A ridge line that repeats every kW pixels: a sum of whole-period waves.
float Ridge(float x, float base, const std::vector<std::pair<int, float>>& waves, float phase)
{
    // Whole wave counts make x and x + kW the same height, which a fractional count would break.
    // Since y grows downwards, peaks are the small values: base 120 with heights 28, 12 and 5 can
    // never rise above y = 75. Multiplying the phase by i + 1 shifts each wave by a different
    // amount.
    float y = base;
    for (size_t i = 0; i < waves.size(); ++i)
        y += std::sin(kTau * waves[i].first * x / kW + phase * (i + 1)) * waves[i].second;
    return y;
}

// Draws `draw` at x offsets -kW, 0 and kW so shapes crossing an edge wrap round.
void Wrapped(const std::function<void(float)>& draw)
{
    // `draw` runs three times for each shape, so random values have to be drawn before the call
    // and captured. Drawing them inside would make the copies differ and open a seam at the edge.
    for (float offset : {-float(kW), 0.0f, float(kW)})
        draw(offset);
}

// The shadow ellipse goes down first and reaches lower than the light ones, so it stays visible as
// a rim under the cloud.
void PixelCloud(Canvas& c, float x, float y, float size, Rgba light, Rgba shadow)
{
    Wrapped(
        [&](float o)
        {
            c.FillEllipse(o + x, y, size * 1.6f, size * 0.7f, shadow);
            c.FillEllipse(o + x - size * 0.6f, y - size * 0.3f, size * 0.8f, size * 0.6f, light);
            c.FillEllipse(o + x + size * 0.4f, y - size * 0.5f, size, size * 0.8f, light);
            c.FillEllipse(o + x, y - size * 0.1f, size * 1.4f, size * 0.5f, light);
        });
}

Canvas Sky(Rgba top, Rgba bottom, Rgba cloudLight, Rgba cloudShadow, int clouds, std::uint64_t seed)
{
    Canvas c(kW, kH);
    c.VerticalGradient(0, 0, kW, kH, top, bottom);
    Random random{seed};
    // Heights between 30 and 150 keep the clouds in the upper part of the 270-row picture, and
    // later clouds cover earlier ones.
    for (int i = 0; i < clouds; ++i)
        PixelCloud(c, random.Range(0, kW), random.Range(30, 150), random.Range(10, 22), cloudLight,
                   cloudShadow);
    return c;
}

// Works column by column: the back range is filled down to the bottom and the front range is then
// painted over it. The haze comes last because it has to cover both. Its dither threshold grows
// with y, from 0 at row 200 to 0.5 at row 245, so the haze thickens towards the foot without any
// blending.
Canvas Mountains()
{
    Canvas c(kW, kH);
    const Rgba far = Rgba::Hex(0x8a94c8), farShade = Rgba::Hex(0x6f78ae);
    const Rgba near = Rgba::Hex(0x5f6599), nearShade = Rgba::Hex(0x4b4f82);
    for (int x = 0; x < kW; ++x)
    {
        // The shading below compares this height with the same curve one pixel further on, so
        // base, waves and phase must match in both calls. The front range follows the same rule.
        const float back = Ridge(float(x), 120, {{3, 28}, {7, 12}, {13, 5}}, 0.3f);
        const float front = Ridge(float(x), 165, {{2, 22}, {5, 14}, {11, 6}}, 1.7f);
        for (int y = int(back); y < kH; ++y)
        {
            // The slope decides the lit side: pixels right of a peak face away from the light.
            const bool shaded = Ridge(x + 1.0f, 120, {{3, 28}, {7, 12}, {13, 5}}, 0.3f) < back;
            Rgba colour = shaded ? farShade : far;
            // Snow lies only where the ridge rises above y = 110. A ridge at y = 90 gets light
            // snow on rows 90 to 95, darker snow on 96 to 99, and rock below.
            if (y < back + 10 && back < 110)
                colour = y < back + 6 ? kSnow.light : kSnow.mid; // snow caps on the high peaks
            c.Set(x, y, colour);
        }
        for (int y = int(front); y < kH; ++y)
        {
            const bool shaded = Ridge(x + 1.0f, 165, {{2, 22}, {5, 14}, {11, 6}}, 1.7f) < front;
            c.Set(x, y, shaded ? nearShade : near);
        }
    }
    // Haze near the foot of the range.
    for (int y = 200; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (art::Bayer(x, y) < (y - 200) / 90.0f)
                c.Set(x, y, Rgba::Hex(0x9aa6d6));
    return c;
}

// The trunk is drawn first so that the crown hides its top. At size 8 its width would round down
// to 1, so it is held at 2 pixels.
void RoundTree(Canvas& c, float x, float ground, float size, const Ramp& leaves, const Ramp& trunk)
{
    c.FillRect(int(x - size * 0.12f), int(ground - size * 1.2f), std::max(2, int(size * 0.24f)),
               int(size * 1.2f), trunk.mid);
    c.Sphere(x, ground - size * 1.5f, size * 0.8f, size * 0.75f, leaves);
    c.Sphere(x - size * 0.45f, ground - size * 1.15f, size * 0.55f, size * 0.5f, leaves);
    c.Sphere(x + size * 0.5f, ground - size * 1.2f, size * 0.55f, size * 0.5f, leaves);
}

// The far hill comes first, then its trees, then the near hill. The far ridge stays between y =
// 151 and 199 and the near one between 201 and 229, so the far ridge line is never hidden. Rows
// above the far ridge are left unpainted except for the trees.
Canvas Hills()
{
    Canvas c(kW, kH);
    const Ramp far = Ramp::Of(Rgba::Hex(0x5a9a6a), 0.25f);
    const Ramp near = Ramp::Of(Rgba::Hex(0x3f7f4f), 0.3f);
    for (int x = 0; x < kW; ++x)
    {
        const float a = Ridge(float(x), 175, {{2, 16}, {5, 8}}, 0.9f);
        for (int y = int(a); y < kH; ++y)
            c.Set(x, y, y < a + 2 ? far.light : far.mid);
    }
    Random random{41};
    for (int i = 0; i < 16; ++i)
    {
        const float x = random.Range(0, kW);
        // Repeats the far ridge's numbers so that each tree stands on that hill, and adds 6 pixels
        // to set its foot below the ridge line. A change to one call needs the same change in the
        // other.
        const float ground = Ridge(x, 175, {{2, 16}, {5, 8}}, 0.9f) + 6;
        const float size = random.Range(8, 13);
        Wrapped([&](float o)
                { RoundTree(c, o + x, ground, size, far, Ramp::Of(Rgba::Hex(0x4a4050), 0.2f)); });
    }
    for (int x = 0; x < kW; ++x)
    {
        const float b = Ridge(float(x), 215, {{3, 10}, {7, 4}}, 2.3f);
        for (int y = int(b); y < kH; ++y)
            c.Set(x, y, y < b + 2 ? near.light : y > 250 ? near.dark : near.mid);
    }
    return c;
}

// Four widening tiers are drawn from the top down, each starting 0.18 of the height below the last
// but 0.3 tall, so they overlap. For a height of 100 the lowest tier ends 16 pixels above the
// ground, leaving the trunk visible there.
void PineTree(Canvas& c, float x, float ground, float height, const Ramp& needles, Rgba trunk)
{
    c.FillRect(int(x - 2), int(ground - height * 0.25f), 4, int(height * 0.25f) + 2, trunk);
    for (int tier = 0; tier < 4; ++tier)
    {
        const float top = ground - height + tier * height * 0.18f;
        const float w = height * (0.16f + tier * 0.07f);
        const float bottom = top + height * 0.3f;
        c.FillPolygon({{x, top}, {x + w, bottom}, {x - w, bottom}}, needles.mid);
        c.FillPolygon({{x, top}, {x - w, bottom}, {x - w * 0.3f, bottom}}, needles.light);
        c.FillRect(int(x - w), int(bottom) - 1, int(2 * w), 1, needles.dark);
    }
}

Canvas Forest()
{
    Canvas c(kW, kH);
    const Ramp needles = Ramp::Of(Rgba::Hex(0x24503a), 0.35f);
    Random random{77};
    for (int i = 0; i < 22; ++i)
    {
        const float x = random.Range(0, kW), height = random.Range(70, 120);
        Wrapped([&](float o) { PineTree(c, o + x, kH - 18, height, needles, Rgba::Hex(0x3a2a2a)); });
    }
    // The ground is painted after the trees so that it covers the feet of their trunks.
    for (int x = 0; x < kW; ++x)
    {
        const float g = Ridge(float(x), kH - 22, {{4, 3}, {9, 2}}, 0.4f);
        for (int y = int(g); y < kH; ++y)
            c.Set(x, y, y < g + 2 ? kLeaf.mid : kLeaf.dark);
    }
    // Outlining last traces trees and ground as one silhouette rather than each tree by itself.
    c.Outline(Rgba::Hex(0x15281e));
    return c;
}

Canvas Cave()
{
    Canvas c(kW, kH);
    c.VerticalGradient(0, 0, kW, kH, Rgba::Hex(0x1c1628), Rgba::Hex(0x2e2442));
    Random random{5};
    // Rock strata.
    for (int band = 0; band < 9; ++band)
    {
        const float base = 20 + band * 30.0f;
        for (int x = 0; x < kW; ++x)
        {
            // The phase grows by 0.7 per band, so neighbouring strata do not run parallel.
            const float y = Ridge(float(x), base, {{3, 5}, {8, 3}}, band * 0.7f);
            for (int k = 0; k < 3; ++k)
                c.Set(x, int(y) + k, k == 0 ? Rgba::Hex(0x3e3258) : Rgba::Hex(0x342a4a));
        }
    }
    // Stalactites, a few glowing crystals.
    for (int i = 0; i < 26; ++i)
    {
        const float x = random.Range(0, kW), length = random.Range(12, 50), w = random.Range(3, 8);
        Wrapped(
            [&](float o)
            {
                // The full spike is drawn first, and the lighter sliver then covers its left side.
                c.FillPolygon({{o + x - w, 0}, {o + x + w, 0}, {o + x, length}}, Rgba::Hex(0x463a62));
                c.FillPolygon({{o + x - w, 0}, {o + x - w * 0.3f, 0}, {o + x, length}}, Rgba::Hex(0x5a4878));
            });
    }
    for (int i = 0; i < 14; ++i)
    {
        const float x = random.Range(0, kW), y = random.Range(80, 250);
        const Rgba glow = i % 2 ? Rgba::Hex(0x5fe0d0) : Rgba::Hex(0xc07cff);
        Wrapped(
            [&](float o)
            {
                // The faint halo has to come before the crystal, or it would tint it.
                c.FillEllipse(o + x, y, 6, 6, glow.WithAlpha(40));
                c.FillPolygon({{o + x - 2, y + 3}, {o + x, y - 5}, {o + x + 2, y + 3}}, glow);
            });
    }
    return c;
}

// Shared by Landscape and MakeBackgrounds, so both show the same clouds.
Canvas DaySky()
{
    return Sky(kSkyTop, kSkyBottom, kWhite, Rgba::Hex(0xd8e6f4), 7, 3);
}

void Layer(ContentWriter& writer, const std::string& name, const Canvas& image)
{
    // The folder constant is passed twice, for the image and for the animation.
    WriteStrip(writer, kFolder, name, {image}, kFolder);
}
} // namespace

art::Canvas Landscape()
{
    // Stacked from back to front, since each Blit covers what is already there.
    Canvas c = DaySky();
    c.Blit(Mountains(), 0, 0);
    c.Blit(Hills(), 0, 0);
    c.Blit(Forest(), 0, 0);
    return c;
}

void MakeBackgrounds(ContentWriter& writer)
{
    Layer(writer, "SkyDay", DaySky());
    Layer(writer, "SkyStorm",
          Sky(Rgba::Hex(0x1e2238), Rgba::Hex(0x5a607e), Rgba::Hex(0x6a7090), Rgba::Hex(0x3e4460), 10, 9));
    Layer(writer, "SkyDusk",
          Sky(Rgba::Hex(0x3a2e6e), Rgba::Hex(0xf2a66a), Rgba::Hex(0xffc89a), Rgba::Hex(0xc08090), 5, 12));
    Layer(writer, "MountainsFar", Mountains());
    Layer(writer, "HillsNear", Hills());
    Layer(writer, "ForestFront", Forest());
    Layer(writer, "CaveBack", Cave());
}
} // namespace content::images
