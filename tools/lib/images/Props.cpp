/*
 * Paints the game's props pixel by pixel from palette ramps and hands them to a ContentWriter,
 * with MakeProps as the one entry point. Still props come back as a single Canvas, looping ones as
 * a vector with one Canvas per frame, and both go out through WriteStrip. Props with several
 * animations fill a SpriteSheet, one row per state, and write the sheet before the animations that
 * name it. Within a painter, later shapes cover earlier ones, and Outline usually comes near the
 * end because it needs the finished silhouette; glows, smoke and sparkles are added after it to
 * stay free of an outline. The painters share only constants, and random layouts are reseeded from
 * fixed numbers, so a picture depends on its arguments alone.
 */
#include "../Palette.h"
#include "../Random.h"
#include "Common.h"
#include "Images.h"

#include <cmath>

namespace content::images
{
namespace
{
using art::Canvas;
using art::Ramp;
using art::Rgba;
using namespace palette;

constexpr float kPi = 3.14159265f;
const char* kFolder = "Props";

// The picture over a soft light of `colour` centred on (x, y).
Canvas WithGlow(const Canvas& picture, float x, float y, float rx, float ry, Rgba colour)
{
    // The light is painted on a new canvas of the same size and the picture is laid over it, so
    // the glow shows only around and through the picture. Callers outline the picture first;
    // outlining afterwards would trace the edge of the glow instead.
    Canvas glow(picture.Width(), picture.Height());
    glow.FillEllipse(x, y, rx, ry, colour);
    glow.Blit(picture, 0, 0);
    return glow;
}

Canvas Crate()
{
    Canvas c(32, 32);
    c.Block(1, 1, 30, 30, kWood);
    c.FrameRect(1, 1, 30, 30, kWood.dark);
    // The inset panel starts two pixels inside the border, leaving the darker wood visible as a
    // frame around it.
    c.Block(3, 3, 26, 26, Ramp::Of(Shade(kWood.mid, 0.1f), 0.3f));
    for (int y : {10, 20})
        c.FillRect(3, y, 26, 1, kWood.dark);
    c.ThickLine(4, 27, 27, 4, 2.5f, kWood.light);
    c.ThickLine(5, 28, 28, 5, 1, kWood.dark);
    // The brace ends at (4, 27) and (27, 4), which fall on two of these 2x2 corner plates, so the
    // plates must be painted after it to stay whole.
    for (int x : {3, 27})
        for (int y : {3, 27})
        {
            c.FillRect(x, y, 2, 2, kBrass.mid);
            c.Set(x, y, kBrass.light);
        }
    c.Outline(kOutline);
    return c;
}

std::vector<Canvas> Torch()
{
    std::vector<Canvas> frames;
    for (int i = 0; i < 4; ++i)
    {
        Canvas c(16, 32);
        c.Block(6, 15, 4, 16, kWood);
        c.Block(4, 13, 8, 4, kBrass);
        // The last argument moves a quarter turn per frame, so the four frames are spread evenly
        // over one full turn and the step from the last back to the first is as large as the
        // others.
        DrawFlame(c, 8, 13, 11, 3.6f, i * kPi / 2);
        c.Outline(kOutline);
        frames.push_back(c);
    }
    return frames;
}

// A lantern on a post: dark while armed, lit once the checkpoint is reached.
void Checkpoint(ContentWriter& writer)
{
    // Four columns of frames by two rows of states, with `lit` used directly as the row number.
    SpriteSheet sheet("Checkpoint", 32, 48, 4, 2);
    for (int lit = 0; lit < 2; ++lit)
        for (int i = 0; i < 4; ++i)
        {
            Canvas c(32, 48);
            c.Block(14, 16, 4, 30, kWood);
            c.Block(8, 44, 16, 3, kStone);
            c.Block(14, 12, 11, 3, kWood);
            c.FillRect(22, 15, 1, 3, kSteel.dark);
            // The lantern hangs from the arm.
            c.Block(18, 18, 9, 12, kBrass);
            c.FillRect(19, 17, 7, 1, kBrass.dark);
            // When lit, the glass flips between plain kFire.light on even frames and an even mix
            // with kFireCore on odd ones, in step with the flame height and the halo radius below.
            const Rgba glass = lit ? Mix(kFire.light, kFireCore, (i % 2) * 0.5f) : Rgba::Hex(0x3a4a66);
            c.FillRect(19, 20, 7, 8, glass);
            if (lit)
                DrawFlame(c, 22.5f, 27, 6 + (i % 2), 2, i * kPi / 2);
            else
                c.Set(20, 21, Rgba::Hex(0x7a8aa6));
            // This bar crosses the glass, so it comes after the flame to stay in front of it.
            c.FillRect(19, 24, 7, 1, kBrass.dark);
            c.Outline(kOutline);
            if (lit)
            {
                // Halo.
                c = WithGlow(c, 22.5f, 24, 9.0f + (i % 2), 9.0f + (i % 2), kFire.light.WithAlpha(60));
            }
            sheet.Put(i, lit, c);
        }
    sheet.Write(writer, kFolder);
    // Nothing in the dark row depends on `i`, so its four cells are identical and the idle
    // animation needs just the first.
    writer.WriteAnimation(kFolder, "CheckpointIdle", "Checkpoint", sheet.Row(0, 1));
    writer.WriteAnimation(kFolder, "CheckpointLit", "Checkpoint", sheet.Row(1, 4));
}

std::vector<Canvas> Portal()
{
    std::vector<Canvas> frames;
    for (int i = 0; i < 6; ++i)
    {
        Canvas c(48, 64);
        // Stone arch.
        for (int k = 0; k < 9; ++k)
        {
            // Nine stones spread over half a turn: k = 0 lands at (6, 30), k = 4 at the top (24,
            // 12) and k = 8 at (42, 30), so the two ends rest on the pillars drawn next.
            const float a = kPi * (k / 8.0f);
            c.Sphere(24 - std::cos(a) * 18, 30 - std::sin(a) * 18, 5, 5, kStone);
        }
        c.Block(3, 30, 9, 32, kStone);
        c.Block(36, 30, 9, 32, kStone);
        // Swirl inside.
        for (int y = 14; y < 62; ++y)
            for (int x = 12; x < 36; ++x)
            {
                const float dx = x - 24.0f, dy = y - 36.0f;
                // Above y = 30 the opening is a half circle of radius 12 around (24, 30), which
                // matches the 24-pixel gap between the pillars. Pixels outside it are skipped so
                // that the swirl does not paint over the arch or spill past it.
                if (y < 30 && dx * dx + (y - 30.0f) * (y - 30.0f) > 144)
                    continue;
                const float r = std::sqrt(dx * dx + dy * dy);
                // The factor 3 on the angle gives three arms and the radius term bends them into
                // spirals. Each frame takes off π/3, which turns the pattern by 20 degrees; six
                // frames make 120 degrees, the spacing of the arms, so the loop closes. Changing
                // the frame count means changing this step too.
                const float swirl = std::sin(std::atan2(dy, dx) * 3 + r * 0.35f - i * kPi / 3);
                // The sine is cut into three flat bands: above 0.5 the pale crest, down to -0.2
                // the middle tone, and the rest dark. A value of 0.3, for example, takes the
                // middle tone.
                const Rgba colour = swirl > 0.5f    ? Rgba::Hex(0xfff2a8)
                                    : swirl > -0.2f ? Rgba::Hex(0x8fe0d0)
                                                    : Rgba::Hex(0x2f8296);
                c.Set(x, y, colour);
            }
        c.Outline(kOutline);
        // Added after the outline so the sparkle gets no dark edge. The offsets reach at most 8
        // across and 10 down from (24, 40), which keeps its centre inside the opening.
        DrawTwinkle(c, 24 + int(std::cos(i) * 8), 40 + int(std::sin(i * 1.7f) * 10), 1, kWhite);
        frames.push_back(c);
    }
    return frames;
}

Canvas Door()
{
    Canvas c(32, 48);
    c.FillEllipse(16, 16, 14, 14, kWood.dark);
    c.FillRect(2, 16, 28, 31, kWood.dark);
    for (int x = 4; x < 28; x += 6)
    {
        c.Block(x, 6, 6, 41, kWood);
        c.FillRect(x, 6, 6, 1, Rgba());
    }
    c.FillEllipse(16, 16, 12, 11, Rgba());
    Canvas planks(32, 48);
    for (int x = 4; x < 28; x += 6)
        planks.Block(x, 4, 6, 43, kWood);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 32; ++x)
        {
            // Rounds the top of the planks to a half circle of radius 13 around (16, 17), measured
            // from pixel centres, hence the 0.5. Pixel (4, 4) gives dx = -11.5 and dy = -12.5, a
            // squared distance of 288.5 against 169, so it is cleared; below y = 17 the planks
            // keep their full width.
            const float dx = x + 0.5f - 16, dy = y + 0.5f - 17;
            if (y < 17 && dx * dx + dy * dy > 13 * 13)
                planks.Set(x, y, Rgba());
        }
    c = planks;
    // The bands go on after the rounding and run from x = 3 to 28, one pixel past the planks on
    // each side.
    for (int y : {14, 36})
        c.Block(3, y, 26, 3, kSteel);
    c.Sphere(23, 27, 2, 2, kBrass);
    c.Outline(kOutline);
    return c;
}

// A climbing vine that can be cut when sun-dried. `growth` 0..1 lushness, `dry` 0..1.
Canvas Vine(float growth, float dry, float sway, float cut)
{
    // `sway` is a phase in radians that shifts the stems' ripple and the leaves' offset. `cut`
    // runs from 0, whole, to 1, fully fallen, and moves only what lies above y = 40, so the lower
    // stump stays rooted.
    Canvas c(32, 64);
    const Ramp stem = Ramp::Of(Mix(kVine.mid, kDryVine.mid, dry), 0.35f);
    const Ramp leaf = Ramp::Of(Mix(kLeaf.mid, kDryVine.light, dry), 0.35f);
    // Height runs from 44 to 60 pixels and the leaf count from 6 to 10 as `growth` goes from 0 to
    // 1, which keeps the tallest stem inside the 64-pixel canvas.
    const float height = 44 + 16 * growth;
    const int leaves = 6 + int(growth * 4);
    for (int s = 0; s < 3; ++s)
    {
        const float baseX = 10 + s * 6.0f;
        // Each stem is a chain of small ellipses placed every half pixel from the ground up, close
        // enough to leave no gaps. Later stems stop 4 pixels lower each, so the tops are uneven.
        for (float y = 63; y > 64 - height + s * 4; y -= 0.5f)
        {
            const float t = (63 - y) / height;
            float x = baseX + std::sin(t * 9 + s * 2 + sway) * 2.5f;
            float yy = y;
            if (cut > 0 && y < 40)
            {
                // The cut top slides down and leans away.
                yy = y + cut * 30;
                // The lean grows with the distance above the cut. With `cut` at 0.5, a point at y
                // = 20 drops 15 to y = 35 and moves 4 to the right, while one just above y = 40
                // hardly shifts sideways.
                x += cut * (40 - y) * 0.4f;
                if (yy > 63)
                    continue;
            }
            c.FillEllipse(x, yy, 1.4f, 1.0f, s == 1 ? stem.light : stem.mid);
        }
    }
    // The fixed seed repeats the same draws on every call, so leaves hold their places from frame
    // to frame instead of jumping about. Each leaf takes its two draws before any `continue`;
    // moving that test ahead of them would reshuffle the leaves that follow.
    Random random{11};
    for (int k = 0; k < leaves; ++k)
    {
        const float y = 60 - random.Range(0, height - 6);
        float x = 8 + random.Range(0, 16) + std::sin(sway + k) * 1.2f;
        float yy = y;
        if (cut > 0 && y < 40)
        {
            yy = y + cut * 30;
            x += cut * (40 - y) * 0.4f;
            if (yy > 62)
                continue;
        }
        // Even leaves point left and odd ones right, and the tip rises with `growth`, so a lush
        // vine holds its leaves higher.
        const bool left = k % 2 == 0;
        c.FillPolygon(
            {{x, yy}, {x + (left ? -5.0f : 5.0f), yy - 3 - growth * 2}, {x + (left ? -2.0f : 2.0f), yy + 2}},
            leaf.mid);
        c.Set(int(x + (left ? -2 : 2)), int(yy - 1), leaf.light);
    }
    // Blossoms need a grown, fresh, uncut vine. In the sheet that means frames 4 to 6 of the rain
    // row and frames 0 and 1 of the clear row, where `dry` is 0 and about 0.17.
    if (growth > 0.6f && dry < 0.3f && cut == 0)
        for (int k = 0; k < 3; ++k)
            c.Sphere(9 + k * 7.0f, 64 - height + 8 + k * 5, 2, 2, kPetal);
    c.Outline(kOutline);
    // Fades stump and outline along with the fallen part. In the six cut frames only the last two
    // qualify, at about 73% and then 40% alpha, so the vine never vanishes completely here.
    if (cut > 0.7f)
        c.FadeAlpha(1.0f - (cut - 0.7f) * 2);
    return c;
}

void VinePlant(ContentWriter& writer)
{
    SpriteSheet sheet("VinePlant", 32, 64, 7, 3);
    for (int i = 0; i < 7; ++i)
    {
        const float t = i / 6.0f;
        sheet.Put(i, 0, Vine(t, 0, i * 0.6f, 0));            // rain: grows lush
        sheet.Put(i, 1, Vine(1 - t * 0.4f, t, i * 0.3f, 0)); // clear: dries out, brittle at the end
    }
    // Growth 0.6 and dryness 1 are the values the clear row ends on, so the cut carries on from
    // the brittle vine. The count starts at 1/6 so that the first frame already moves. The seventh
    // cell of this row stays unused, which is why Row below asks for 6.
    for (int i = 0; i < 6; ++i)
        sheet.Put(i, 2, Vine(0.6f, 1, 0, (i + 1) / 6.0f)); // cut
    sheet.Write(writer, kFolder);
    writer.WriteAnimation(kFolder, "VinePlantRain", "VinePlant", sheet.Row(0, 7));
    writer.WriteAnimation(kFolder, "VinePlantClear", "VinePlant", sheet.Row(1, 7));
    writer.WriteAnimation(kFolder, "VinePlantCut", "VinePlant", sheet.Row(2, 6));
}

std::vector<Canvas> VineBridge()
{
    std::vector<Canvas> frames;
    for (int i = 0; i < 4; ++i)
    {
        Canvas c(32, 16);
        for (int s = 0; s < 2; ++s)
            for (float x = 0; x < 32; x += 0.5f)
            {
                // The wave repeats every 16 pixels and so fits twice into the 32-pixel width,
                // letting copies placed side by side continue each other. The two strands are half
                // a turn apart and cross as a twist; a quarter turn per frame closes the loop
                // after four.
                const float y = 7 + std::sin(x * 2 * kPi / 16 + i * kPi / 2 + s * kPi) * 2.2f;
                c.FillEllipse(x, y, 1.4f, 1.4f, s ? kVine.light : kVine.mid);
            }
        for (int k = 0; k < 4; ++k)
        {
            const float x = 4 + k * 8 + ((i + k) % 2);
            c.FillPolygon({{x, 7}, {x + 4, 2 + float(i % 2)}, {x + 2, 8}}, kLeaf.mid);
        }
        c.Outline(kOutline);
        frames.push_back(c);
    }
    return frames;
}

// A bush that gathers snow (frames 1 to 4) and sheds it again (5 to 7).
std::vector<Canvas> SnowBush()
{
    // How much snow each frame carries, from bare to full and back down. Entry 0 is the bare bush,
    // and the number of entries sets the number of frames.
    const float cover[] = {0, 0.3f, 0.55f, 0.8f, 1, 0.7f, 0.4f, 0.15f};
    std::vector<Canvas> frames;
    for (float amount : cover)
    {
        Canvas c(32, 32);
        c.Sphere(10, 22, 8, 7, kLeaf);
        c.Sphere(22, 21, 8, 8, kLeaf);
        c.Sphere(16, 16, 8, 7, kLeaf);
        c.Set(13, 13, kPetal.light);
        c.Set(21, 17, kPetal.light);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
            {
                if (c.At(x, y).a == 0)
                    continue;
                // A pixel counts as exposed if there is empty space a little way above it, 1 pixel
                // for light snow and up to 4 at full cover, or if it lies near the top of the
                // bush. Snow only recolours filled pixels, so this test can read the canvas while
                // it is being changed, as long as the snow colours are not fully transparent.
                const bool exposed = c.At(x, y - int(1 + amount * 3)).a == 0 || y < 8 + 10 * amount;
                // The Bayer threshold breaks the snow into a dither that thickens with `amount`,
                // and the last test sets how far down it reaches: above y = 13.6 at 0.3 and above
                // y = 22 at full cover.
                if (amount > 0 && exposed && art::Bayer(x, y) < amount * 1.2f && y < 10 + 12 * amount)
                    c.Set(x, y, y % 3 ? kSnow.mid : kSnow.light);
            }
        c.Outline(kOutline);
        frames.push_back(c);
    }
    return frames;
}

std::vector<Canvas> Flowers()
{
    std::vector<Canvas> frames;
    for (int i = 0; i < 4; ++i)
    {
        Canvas c(32, 32);
        // Gives 0, 2, 0 and -2 over the four frames: upright, one side, upright, other side.
        const float sway = std::sin(i * kPi / 2) * 2;
        const struct
        {
            float x, h;
            const Ramp* petal;
        } stems[] = {{8, 16, &kPetal}, {16, 22, &kBrass}, {24, 14, &kPetal}};
        for (const auto& s : stems)
        {
            c.ThickLine(s.x, 31, s.x + sway * s.h / 20, 31 - s.h, 1.2f, kVine.mid);
            c.FillPolygon({{s.x, 31}, {s.x - 4, 25}, {s.x - 1, 28}}, kLeaf.mid);
            // Must match the stem's tip above or the flower comes loose. The sway scales with the
            // stem height, so the 22-pixel stem moves 2.2 pixels and the 14-pixel one 1.4, while
            // the roots stay put.
            const float hx = s.x + sway * s.h / 20, hy = 31 - s.h;
            // Five petals at steps of 1.257 radians, a fifth of a turn, with the centre painted
            // last to cover where they meet.
            for (int p = 0; p < 5; ++p)
                c.Sphere(hx + std::cos(p * 1.257f) * 2.6f, hy + std::sin(p * 1.257f) * 2.6f, 1.8f, 1.8f,
                         *s.petal);
            c.Sphere(hx, hy, 1.4f, 1.4f, kBrass);
        }
        c.Outline(kOutline);
        frames.push_back(c);
    }
    return frames;
}

void Totem(ContentWriter& writer)
{
    SpriteSheet sheet("Totem", 32, 48, 4, 2);
    for (int lit = 0; lit < 2; ++lit)
        for (int i = 0; i < 4; ++i)
        {
            Canvas c(32, 48);
            c.Block(7, 10, 18, 36, kStone);
            c.Block(4, 42, 24, 5, kStone);
            c.Block(5, 6, 22, 6, kPurpleStone);
            // Carved face; the eyes burn when lit.
            const Rgba eye = lit ? Mix(kFire.light, kFireCore, (i % 2) * 0.6f) : kStone.dark;
            c.FillRect(10, 16, 4, 3, eye);
            c.FillRect(18, 16, 4, 3, eye);
            c.FillRect(15, 20, 2, 5, kStone.dark);
            c.FillRect(11, 28, 10, 2, kStone.dark);
            for (int y : {34, 38})
                c.FillRect(8, y, 16, 1, kStone.dark);
            c.Outline(kOutline);
            if (lit)
            {
                c = WithGlow(c, 16, 18, 12.0f + (i % 2), 7, kFire.light.WithAlpha(50));
            }
            sheet.Put(i, lit, c);
        }
    sheet.Write(writer, kFolder);
    writer.WriteAnimation(kFolder, "TotemDark", "Totem", sheet.Row(0, 1));
    writer.WriteAnimation(kFolder, "TotemLit", "Totem", sheet.Row(1, 4));
}

std::vector<Canvas> TotemFlame()
{
    std::vector<Canvas> frames;
    for (int i = 0; i < 4; ++i)
    {
        Canvas c(16, 24);
        // The extra 0.7 keeps this flame out of step with the torch and checkpoint flames, which
        // use the same quarter turns without it.
        DrawFlame(c, 8, 22, 18, 5, i * kPi / 2 + 0.7f);
        c.Outline(kOutline);
        frames.push_back(c);
    }
    return frames;
}

Canvas PressurePlate()
{
    Canvas c(32, 8);
    c.Block(0, 4, 32, 4, kStone);
    // Brass covers rows 1 to 4 and overlaps the stone's top row, so no gap shows between them.
    c.Block(3, 1, 26, 4, kBrass);
    c.Outline(kOutline);
    return c;
}

Canvas Gate()
{
    Canvas c(32, 64);
    for (int x = 3; x < 30; x += 6)
    {
        c.Block(x, 0, 3, 60, kSteel);
        // The spike starts where the bar ends at y = 60, one pixel wider on each side, and narrows
        // to a point at the bottom edge of the canvas.
        c.FillPolygon({{float(x) - 1, 60}, {x + 1.5f, 64}, {float(x) + 4, 60}}, kSteel.mid);
    }
    for (int y : {6, 28, 50})
        c.Block(1, y, 30, 3, kBrass);
    c.Outline(kOutline);
    return c;
}

Canvas BrokenShip()
{
    Canvas c(128, 64);
    // Hull of the little airship, nose in the ground, a torn balloon draped behind.
    c.FillPolygon({{8, 40}, {40, 18}, {104, 22}, {124, 46}, {100, 60}, {30, 60}}, kWood.mid);
    c.FillPolygon({{8, 40}, {40, 18}, {104, 22}, {100, 28}, {38, 26}}, kWood.light);
    c.FillPolygon({{30, 60}, {100, 60}, {124, 46}, {110, 52}}, kWood.dark);
    for (int x = 24; x < 112; x += 12)
        c.Line(x, 24, x - 4, 58, kWood.dark);
    c.Block(46, 30, 30, 10, kBrass);
    for (int k = 0; k < 3; ++k)
    {
        c.Sphere(52 + k * 9.0f, 35, 3, 3, kSteel);
        // A glint one pixel up and left of each porthole's centre.
        c.Set(51 + k * 9, 34, Rgba::Hex(0x7fd8f0));
    }
    c.FillPolygon({{60, 20}, {74, 2}, {118, 6}, {122, 20}, {100, 24}}, kScarf.mid);
    c.FillPolygon({{74, 2}, {118, 6}, {110, 10}, {80, 8}}, kScarf.light);
    c.FillPolygon({{96, 14}, {104, 12}, {102, 22}}, Rgba());
    c.ThickLine(70, 20, 62, 30, 1, kLeather.dark);
    c.ThickLine(114, 20, 104, 28, 1, kLeather.dark);
    // Propeller, bent.
    c.FillRect(122, 40, 3, 8, kSteel.mid);
    c.ThickLine(123, 44, 127, 32, 2, kSteel.light);
    c.ThickLine(123, 44, 118, 56, 2, kSteel.dark);
    c.Outline(kOutline);
    // Smoke wisps.
    for (int k = 0; k < 4; ++k)
        c.FillEllipse(40 + k * 6.0f, 14 - k * 3.0f, 3 + k, 2 + k * 0.6f, Rgba::Hex(0x8a8aa0, 140));
    return c;
}

Canvas Crash()
{
    Canvas c(64, 64);
    for (int k = 0; k < 12; ++k)
    {
        const float a = k * 2 * kPi / 12;
        // Spikes alternate between 20 and 30 pixels. Each is a kite from the centre with shoulders
        // 10 pixels out, so k = 3 points straight down to (32, 62), still on the canvas. The discs
        // painted next reach 14 pixels and hide the shoulders.
        const float r = k % 2 ? 30 : 20;
        c.FillPolygon({{32, 32},
                       {32 + std::cos(a - 0.2f) * 10, 32 + std::sin(a - 0.2f) * 10},
                       {32 + std::cos(a) * r, 32 + std::sin(a) * r},
                       {32 + std::cos(a + 0.2f) * 10, 32 + std::sin(a + 0.2f) * 10}},
                      kFire.mid);
    }
    c.FillEllipse(32, 32, 14, 14, kFire.light);
    c.FillEllipse(32, 32, 8, 8, kFireCore);
    c.Outline(kFire.dark);
    return c;
}

std::vector<Canvas> Sun()
{
    std::vector<Canvas> frames;
    for (int i = 0; i < 4; ++i)
    {
        Canvas c(32, 32);
        for (int k = 0; k < 8; ++k)
        {
            // Eight rays sit 45 degrees apart and each frame turns them by 11.25, so a fifth frame
            // would look like the first and the loop is seamless. The face does not turn.
            const float a = k * kPi / 4 + i * kPi / 16;
            c.ThickLine(16 + std::cos(a) * 9, 16 + std::sin(a) * 9, 16 + std::cos(a) * 14,
                        16 + std::sin(a) * 14, 2.2f, kBrass.light);
        }
        c.Sphere(16, 16, 8, 8, Ramp{kFire.mid, kBrass.light, kFireCore});
        c.Set(14, 15, kOutline);
        c.Set(18, 15, kOutline);
        c.Line(14, 19, 18, 19, kFire.dark);
        c.Outline(kOutline);
        frames.push_back(c);
    }
    return frames;
}

Canvas Cloud()
{
    Canvas c(48, 32);
    const Ramp cloud{Rgba::Hex(0xb7c6e0), Rgba::Hex(0xe8eef8), kWhite};
    c.Sphere(14, 20, 10, 8, cloud);
    c.Sphere(26, 14, 11, 10, cloud);
    c.Sphere(36, 20, 9, 8, cloud);
    // Fills the dips between the puffs and gives the cloud a level base, with the bottom row
    // darkened as shade.
    c.FillRect(8, 22, 34, 6, cloud.mid);
    c.FillRect(8, 27, 34, 1, cloud.dark);
    c.Outline(Rgba::Hex(0x5a6a8a));
    return c;
}

std::vector<Canvas> BubbleCluster()
{
    std::vector<Canvas> frames;
    for (int i = 0; i < 4; ++i)
    {
        Canvas c(32, 32);
        // Reseeding inside the frame loop gives each frame the same six bubbles, so only their
        // height changes.
        Random random{7};
        for (int k = 0; k < 6; ++k)
        {
            const float x = random.Range(6, 26), y0 = random.Range(6, 28), r = random.Range(1.5f, 4);
            // Bubbles rise 3 pixels a frame and wrap round within 2 to 30. Adding 32 keeps the
            // value positive, since fmod would keep a minus sign. A y0 of 24 gives 2 in frame 0
            // and comes back at 27 in frame 1.
            const float y = std::fmod(y0 - i * 3 + 32, 28.0f) + 2;
            // A disc 0.8 pixels larger shows as a rim around the bubble and does the job Outline
            // does elsewhere.
            c.FillEllipse(x, y, r + 0.8f, r + 0.8f, Rgba::Hex(0x2a6a9e));
            c.FillEllipse(x, y, r, r, Rgba::Hex(0xbfefff, 120));
            c.Set(int(x - r * 0.4f), int(y - r * 0.4f), kWhite);
        }
        frames.push_back(c);
    }
    return frames;
}

Canvas Black()
{
    return Canvas(8, 8, kBlack);
}

Canvas Rock()
{
    Canvas c(32, 24);
    c.Sphere(14, 16, 12, 8, kStone);
    c.Sphere(24, 18, 7, 6, kStone);
    c.FillRect(2, 20, 29, 3, kStone.dark);
    c.Set(9, 11, kMoss.light);
    c.FillRect(8, 9, 6, 2, kMoss.mid);
    c.Outline(kOutline);
    return c;
}

void Single(ContentWriter& writer, const std::string& name, const Canvas& image)
{
    // Wraps the picture as a strip of one frame, so still props take the same route as animated
    // ones.
    WriteStrip(writer, kFolder, name, {image}, kFolder);
}
} // namespace

void MakeProps(ContentWriter& writer)
{
    // The strings are the names the assets are written under and need not match the painter, as
    // with Portal and "ExitPortal". Checkpoint, VinePlant and Totem take the writer themselves
    // because each writes one sheet and several animations.
    Single(writer, "Crate", Crate());
    WriteStrip(writer, kFolder, "Torch", Torch(), kFolder);
    Checkpoint(writer);
    WriteStrip(writer, kFolder, "ExitPortal", Portal(), kFolder);
    Single(writer, "Door", Door());
    VinePlant(writer);
    WriteStrip(writer, kFolder, "VineBridge", VineBridge(), kFolder);
    WriteStrip(writer, kFolder, "SnowBush", SnowBush(), kFolder);
    WriteStrip(writer, kFolder, "Flowers", Flowers(), kFolder);
    Totem(writer);
    WriteStrip(writer, kFolder, "TotemFlame", TotemFlame(), kFolder);
    Single(writer, "PressurePlate", PressurePlate());
    Single(writer, "Gate", Gate());
    Single(writer, "BrokenShip", BrokenShip());
    Single(writer, "Crash", Crash());
    WriteStrip(writer, kFolder, "Sun", Sun(), kFolder);
    Single(writer, "Cloud", Cloud());
    WriteStrip(writer, kFolder, "BubbleCluster", BubbleCluster(), kFolder);
    Single(writer, "Black", Black());
    Single(writer, "Rock", Rock());
}
} // namespace content::images
