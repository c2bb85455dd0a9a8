/*
 * Draws the animated creatures from simple shapes and writes one sprite sheet per creature with
 * the animations that play its rows. The boar and the chase boss share a single routine, DrawBoar,
 * which turns a pose, a form and a scale into separate layers. Finish flattens those layers with
 * an outline and mirrors the result where needed. The bird and the tiki have their own drawing
 * code and pass through neither. Frame counts appear both in the drawing loops and in the
 * animation calls, and the two have to agree.
 */
#include "../Palette.h"
#include "../SpriteSheet.h"
#include "Images.h"
#include "Layers.h"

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

// The form selects the hide colours in Hide and, in DrawBoar, the eye colour and what sits on the
// back. Fire and Boss also get glowing cracks. Frost only changes the colours; the ice itself is
// added later by IceOver.
enum class Form
{
    Fire,  // clear weather: a burning mane
    Wet,   // rain: the fire is out, hide soaked
    Frost, // snow: pale, about to be iced over
    Boss   // the armoured chaser
};

// Distances are in the boar's local space, before scaling, so one pose suits both the small boar
// and the larger boss. The defaults describe a boar standing still with its mouth closed, which
// the freeze and bounce rows use unchanged.
struct BoarPose
{
    float legPhase = 0; // walking cycle, radians
    float stride = 0;   // how far the legs swing
    float bob = 0;      // body up (negative) or down
    float flame = 0;    // flicker phase of the mane
    float headTilt = 0; // head raised (negative) for the roar
    bool mouthOpen = false;
};

// Converts local boar coordinates to canvas pixels. Only positions get the origin added; lengths
// such as radii and line widths must be multiplied by `s` alone.
struct Frame2
{
    float ox, oy, s; // origin and scale of the local drawing space
    float X(float x) const { return ox + x * s; }
    float Y(float y) const { return oy + y * s; }
};

// Returns a reference, so the mixed ramps are function statics: they are built on first use and
// outlive the call. A local ramp would leave the caller with a dangling reference. The last return
// covers a value outside the enum.
const Ramp& Hide(Form form)
{
    switch (form)
    {
    case Form::Fire:
        return kBoarHide;
    case Form::Wet:
        return kBoarWet;
    case Form::Frost:
    {
        static const Ramp frost = Ramp::Of(Rgba::Hex(0x7a8aa6), 0.3f);
        return frost;
    }
    case Form::Boss:
    {
        static const Ramp boss = Ramp::Of(Rgba::Hex(0x5a2a2e), 0.35f);
        return boss;
    }
    }
    return kBoarHide;
}

// Three nested triangles from dark to light. The tips lean right by 0.3, 0.2 and 0.1 of the width,
// so the hotter parts stand straighter.
void Flame(Canvas& c, float x, float base, float height, float width)
{
    c.FillPolygon({{x - width, base}, {x + width * 0.3f, base - height}, {x + width, base}}, kFire.dark);
    c.FillPolygon(
        {{x - width * 0.6f, base}, {x + width * 0.2f, base - height * 0.7f}, {x + width * 0.6f, base}},
        kFire.mid);
    c.FillPolygon(
        {{x - width * 0.3f, base}, {x + width * 0.1f, base - height * 0.4f}, {x + width * 0.3f, base}},
        kFire.light);
}

void BoarLeg(Canvas& c, const Frame2& f, float x, float top, float swing, const Ramp& hide)
{
    // The foot stays at the ground line, y = 45, while `top` follows the body, so a bobbing boar
    // stretches its legs instead of lifting or sinking its hooves.
    const float footX = x + swing, footY = 45;
    c.ThickLine(f.X(x), f.Y(top), f.X(footX), f.Y(footY - 1.5f), 4.2f * f.s, hide.dark);
    c.FillRect(int(f.X(footX) - 2 * f.s), int(f.Y(footY - 1.8f)), int(4.5f * f.s), int(2 * f.s),
               Rgba::Hex(0x1f1418));
}

// The boar faces right in local space (x 0..64, ground at y 45 before scaling); the sheet
// mirrors it where the game expects it to face left.
Layers DrawBoar(const BoarPose& p, Form form, float scale, int width, int height)
{
    // Four layers from back to front: far legs and mane, body, head, near legs. Each part has to
    // go to the right layer, as the layers decide what covers what.
    Layers layers(width, height, 4);
    // The origin is chosen so that local y = 45 lands three rows above the canvas height at any
    // scale. A height of 48 at scale 1 gives an offset of 0; 64 at 1.45 gives 61 - 65.25 = -4.25.
    const Frame2 f{0, float(height - 3) - 45 * scale, scale};
    const Ramp& hide = Hide(form);
    const float bodyY = 29 + p.bob;

    // Far legs and the mane behind the body.
    Canvas& back = layers[0];
    // Diagonal legs swing together: the far front and near rear legs take +sw, the other two -sw.
    // A stride of 0 keeps all four straight.
    const float sw = std::sin(p.legPhase) * p.stride;
    BoarLeg(back, f, 23, bodyY + 6, -sw, Ramp::Of(hide.dark, 0.2f));
    BoarLeg(back, f, 42, bodyY + 6, sw, Ramp::Of(hide.dark, 0.2f));
    if (form == Form::Fire)
        for (int k = 0; k < 7; ++k)
        {
            const float x = 15 + k * 4.6f;
            // Flame heights run from 3 to 9, with 2 more for the middle three. The step of 1.7
            // radians per flame keeps neighbours from flickering in unison.
            const float h = 6 + 3 * std::sin(p.flame + k * 1.7f) + (k > 1 && k < 5 ? 2 : 0);
            Flame(back, f.X(x), f.Y(bodyY - 8.5f), h * f.s, 3.2f * f.s);
        }
    else if (form == Form::Boss)
        for (int k = 0; k < 5; ++k)
        {
            const float x = 16 + k * 6.0f;
            back.Sphere(f.X(x), f.Y(bodyY - 9), 4.2f * f.s, 3.6f * f.s, kBrass);
            back.Set(int(f.X(x)), int(f.Y(bodyY - 10.5f)), kBrass.light);
        }
    else if (form == Form::Wet)
        for (int k = 0; k < 6; ++k)
        {
            const float x = 16 + k * 5.0f;
            back.FillPolygon({{f.X(x - 2), f.Y(bodyY - 8)},
                              {f.X(x - 3.5f), f.Y(bodyY - 12)},
                              {f.X(x + 2), f.Y(bodyY - 8)}},
                             hide.dark);
        }

    // Body, head, snout, ear, tail.
    Canvas& body = layers[1];
    body.ThickLine(f.X(10), f.Y(bodyY - 4), f.X(7), f.Y(bodyY - 7), 1.6f * f.s, hide.dark);
    body.Sphere(f.X(28), f.Y(bodyY), 17 * f.s, 11.5f * f.s, hide);
    // The head parts are placed relative to this point, so `headTilt` shifts the whole head up or
    // down without turning it.
    const float hx = 46, hy = 28 + p.bob + p.headTilt;
    Canvas& head = layers[2];
    head.Sphere(f.X(hx), f.Y(hy), 8.5f * f.s, 8 * f.s, hide);
    head.FillPolygon({{f.X(hx - 5), f.Y(hy - 5)}, {f.X(hx - 6), f.Y(hy - 12)}, {f.X(hx - 1), f.Y(hy - 7)}},
                     hide.dark);
    const Ramp snout = Ramp::Of(Shade(hide.light, -0.25f), 0.3f);
    head.Sphere(f.X(hx + 8), f.Y(hy + 3), 4.2f * f.s, 3.6f * f.s, snout);
    // The width is held to at least one pixel so that the nostril does not vanish at a scale below
    // 1.
    head.FillRect(int(f.X(hx + 10)), int(f.Y(hy + 2)), int(std::max(1.0f, f.s)), int(2 * f.s), kOutline);
    if (p.mouthOpen)
    {
        head.FillPolygon(
            {{f.X(hx + 1), f.Y(hy + 5)}, {f.X(hx + 12), f.Y(hy + 6)}, {f.X(hx + 9), f.Y(hy + 11)}},
            Rgba::Hex(0x5a1424));
        head.FillRect(int(f.X(hx + 4)), int(f.Y(hy + 9)), int(5 * f.s), int(1 * f.s), kScarf.mid);
    }
    // Tusk; the boss's are long and curved up past the snout.
    const float tusk = form == Form::Boss ? 1.6f : 1.0f;
    // The factor scales both directions: the tip lies 2.5 across and 4.5 up for the ordinary boar,
    // but 4 across and 7.2 up for the boss.
    head.ThickLine(f.X(hx + 5), f.Y(hy + 6), f.X(hx + 5 + 2.5f * tusk), f.Y(hy + 6 - 4.5f * tusk), 1.6f * f.s,
                   kTusk.mid);
    head.Set(int(f.X(hx + 5 + 2.5f * tusk)), int(f.Y(hy + 6 - 4.5f * tusk)), kTusk.light);
    if (form == Form::Boss)
    {
        // A brass helmet with a spike.
        head.FillPolygon(
            {{f.X(hx - 1), f.Y(hy - 7)}, {f.X(hx + 2), f.Y(hy - 14)}, {f.X(hx + 4), f.Y(hy - 6)}},
            kBrass.light);
        // The bottom row becomes a dark rim, and every seventh diagonal a light streak.
        for (int y = int(f.Y(hy - 8.5f)); y <= int(f.Y(hy - 4)); ++y)
            for (int x = int(f.X(hx - 6)); x <= int(f.X(hx + 6)); ++x)
                head.Tint(x, y,
                          y == int(f.Y(hy - 4)) ? kBrass.dark
                          : (x + y) % 7 == 0    ? kBrass.light
                                                : kBrass.mid);
    }
    // Eye.
    const Rgba eye = form == Form::Fire ? kFire.light : form == Form::Boss ? Rgba::Hex(0xff4040) : kWhite;
    // The dark square goes down first, and the coloured pixel then lights its upper left corner.
    head.FillRect(int(f.X(hx + 2)), int(f.Y(hy - 2)), int(2 * f.s), int(2 * f.s), kOutline);
    head.Set(int(f.X(hx + 2)), int(f.Y(hy - 2)), eye);
    if (form == Form::Boss)
        head.FillRect(int(f.X(hx + 2)), int(f.Y(hy - 2)), int(2 * f.s) - 1, int(2 * f.s) - 1, eye);
    if (form == Form::Fire || form == Form::Boss)
    {
        // Glowing cracks in the hide.
        const Rgba glow = form == Form::Fire ? kFire.mid : kBrass.mid;
        // The cracks belong to the body layer, so the near legs still pass in front of them.
        body.Line(int(f.X(20)), int(f.Y(bodyY + 2)), int(f.X(25)), int(f.Y(bodyY - 1)), glow);
        body.Line(int(f.X(25)), int(f.Y(bodyY - 1)), int(f.X(28)), int(f.Y(bodyY + 3)), glow);
        body.Line(int(f.X(33)), int(f.Y(bodyY - 3)), int(f.X(37)), int(f.Y(bodyY + 1)), glow);
    }
    if (form == Form::Boss)
    {
        // A brass band round the chest with rivets.
        for (int y = int(f.Y(bodyY - 10)); y <= int(f.Y(bodyY + 11)); ++y)
            for (int x = int(f.X(36)); x <= int(f.X(39)); ++x)
                body.Tint(x, y, (x + y) % 5 == 0 ? kBrass.light : kBrass.mid);
    }
    if (form == Form::Wet)
    {
        body.Set(int(f.X(30)), int(f.Y(bodyY - 4)), hide.light);
        body.Set(int(f.X(22)), int(f.Y(bodyY + 1)), hide.light);
    }

    // The near legs are attached 4 units further back and 1 lower than the far ones, so both pairs
    // can be seen when the boar stands still.
    Canvas& front = layers[3];
    BoarLeg(front, f, 19, bodyY + 7, sw, hide);
    BoarLeg(front, f, 38, bodyY + 7, -sw, hide);
    return layers;
}

// Mirroring comes last, so the drawing code can work entirely in a right-facing space. The outline
// colour is applied while flattening.
Canvas Finish(Layers layers, bool mirror)
{
    Canvas image = layers.Flatten(kOutline);
    return mirror ? image.Mirrored() : image;
}

// Ice closing over the boar from the ground up; `amount` 0..1.
void IceOver(Canvas& c, float amount)
{
    // The top edge climbs from row 45 as `amount` grows: 0.2 puts it at row 37, 0.6 at row 23 and
    // 1 at row 9. These are plain pixel rows, so the function fits only the 64 by 48 boar cell at
    // scale 1.
    const int top = int(45 - 36 * amount);
    // The ice gets its own canvas so that the outline runs round the block and not round the boar.
    // Its partly transparent colours let the animal show through once it is blitted.
    Canvas ice(c.Width(), c.Height());
    for (int y = top; y <= 45; ++y)
        for (int x = 5; x < 59; ++x)
        {
            // Columns 5 to 58 are centred in a cell 64 wide, so the block sits the same on a
            // mirrored frame.
            const bool edge = y == top || x == 5 || x == 58;
            Rgba colour = edge ? kIce.light.WithAlpha(235) : kIce.mid.WithAlpha(150);
            if ((x + y) % 11 == 0 && !edge)
                colour = kIce.light.WithAlpha(200);
            ice.Set(x, y, colour);
        }
    ice.Outline(Rgba::Hex(0x3d6f95));
    c.Blit(ice, 0, 0);
    // Frost glints.
    if (amount > 0.6f)
    {
        c.Set(12, top + 3, kWhite);
        c.Set(13, top + 3, kWhite);
        c.Set(12, top + 4, kWhite);
        c.Set(48, top + 8, kWhite);
    }
}

void MakeBoar(ContentWriter& writer)
{
    constexpr int kW = 64, kH = 48;
    // Six columns suit the longest rows, the two trots. Shorter rows leave cells unfilled, which
    // is why each animation below names its own frame count.
    SpriteSheet sheet("Boar", kW, kH, 6, 5);
    // 0: idle in clear weather, the mane flickering.
    for (int i = 0; i < 4; ++i)
    {
        BoarPose p;
        p.bob = (i % 2) ? 1 : 0;
        // Four quarter turns make a full flicker cycle, so the last frame leads back into the
        // first.
        p.flame = i * kPi / 2;
        sheet.Put(i, 0, Finish(DrawBoar(p, Form::Fire, 1, kW, kH), true));
    }
    // 1: trotting in the rain, the fire out.
    // 2: trotting in clear weather.
    for (int i = 0; i < 6; ++i)
    {
        BoarPose p;
        p.legPhase = i * 2 * kPi / 6;
        p.stride = 3.5f;
        // The absolute value gives two dips per leg cycle. With rounding, the six frames read 0,
        // 1, 1, 0, 1, 1, so the body moves by whole pixels.
        p.bob = std::round(std::abs(std::sin(p.legPhase)) * 1.2f);
        p.flame = i * 1.3f;
        // Both rows take the same pose, so the wet and the burning trot match frame by frame. Wet
        // ignores the flame phase.
        sheet.Put(i, 1, Finish(DrawBoar(p, Form::Wet, 1, kW, kH), true));
        sheet.Put(i, 2, Finish(DrawBoar(p, Form::Fire, 1, kW, kH), true));
    }
    // 3: frozen over; the last frame is held.
    for (int i = 0; i < 5; ++i)
    {
        // The boar is finished and mirrored before the ice is added, so the block and its glints
        // are not flipped. The amounts are 0.2, 0.4, 0.6, 0.8 and 1, and only the last two are
        // high enough for glints.
        Canvas frame = Finish(DrawBoar(BoarPose{}, Form::Frost, 1, kW, kH), true);
        IceOver(frame, (i + 1) / 5.0f);
        sheet.Put(i, 3, frame);
    }
    // 4: bounce, squash and stretch.
    const float squash[][3] = {
        {1.18f, 0.8f, 0}, {0.9f, 1.12f, -4}, {0.95f, 1.06f, -7}, {0.92f, 1.1f, -3}, {1.15f, 0.84f, 0}};
    for (int i = 0; i < 5; ++i)
    {
        Layers layers = DrawBoar(BoarPose{}, Form::Wet, 1, kW, kH);
        // The stretch is centred on (32, 45), the middle of the cell at the ground line, so a
        // squashed boar keeps its feet down. It happens before Finish, so the outline is applied
        // to the changed shape and not stretched with it.
        layers.Stretch(squash[i][0], squash[i][1], 32, 45);
        layers.Rotate(0, 0, 0, 0, squash[i][2]);
        sheet.Put(i, 4, Finish(layers, true));
    }
    sheet.Write(writer, "Creatures");
    // The counts must equal the number of frames put in each row: 4, 6, 6, 5 and 5.
    writer.WriteAnimation("Boar", "BoarIdle", "Boar", sheet.Row(0, 4));
    writer.WriteAnimation("Boar", "BoarRain", "Boar", sheet.Row(1, 6));
    writer.WriteAnimation("Boar", "BoarWalk", "Boar", sheet.Row(2, 6));
    writer.WriteAnimation("Boar", "BoarFreeze", "Boar", sheet.Row(3, 5));
    writer.WriteAnimation("Boar", "BoarBounce", "Boar", sheet.Row(4, 5));
}

void MakeChaseBoss(ContentWriter& writer)
{
    // At a scale of 1.45 the 64-unit local width becomes 92.8 pixels, which just fits this cell.
    constexpr int kW = 96, kH = 64;
    SpriteSheet sheet("ChaseBoss", kW, kH, 6, 2);
    // 0: waking and rearing up to roar (frame 5 is the roar itself).
    const float tilt[] = {0, 0, -1, -3, -5, -6};
    for (int i = 0; i < 6; ++i)
    {
        BoarPose p;
        p.headTilt = tilt[i];
        // The first two frames breathe between 0 and 1, and then the body stays raised by 1 while
        // the head keeps climbing.
        p.bob = i < 2 ? float(i % 2) : -1;
        p.mouthOpen = i >= 4;
        // The boss is not mirrored and so faces right, unlike the small boar.
        sheet.Put(i, 0, Finish(DrawBoar(p, Form::Boss, 1.45f, kW, kH), false));
    }
    // 1: charging.
    for (int i = 0; i < 6; ++i)
    {
        BoarPose p;
        p.legPhase = i * 2 * kPi / 6;
        p.stride = 5;
        // Doubling the phase gives two bounds per leg cycle: after rounding, the frames read 0, 1,
        // -1, 0, 1, -1.
        p.bob = std::round(std::sin(p.legPhase * 2) * 1.2f);
        // The mouth opens on frames 0 and 3, once in each bound.
        p.mouthOpen = i % 3 == 0;
        sheet.Put(i, 1, Finish(DrawBoar(p, Form::Boss, 1.45f, kW, kH), false));
    }
    sheet.Write(writer, "Creatures");
    writer.WriteAnimation("Boss", "ChaseBossRoar", "ChaseBoss", sheet.Row(0, 6));
    writer.WriteAnimation("Boss", "ChaseBossRun", "ChaseBoss", sheet.Row(1, 6));
}

// A small songbird facing left.
void MakeBird(ContentWriter& writer)
{
    constexpr int kCell = 32;
    SpriteSheet sheet("Bird", kCell, kCell, 4, 1);
    const Ramp feathers = Ramp::Of(Rgba::Hex(0x3a7fc4), 0.35f);
    const Ramp belly = Ramp::Of(Rgba::Hex(0xf29a3a), 0.3f);
    // Vertical offsets of the wing tips, negative being up: raised, nearly level, lowered, nearly
    // level. Both wings read the same entry, so they beat together.
    const float wing[] = {-7, -2, 4, -2};
    for (int i = 0; i < 4; ++i)
    {
        Layers layers(kCell, kCell);
        // The body sits one pixel lower on the frame with the wings down.
        const float y = 17 + (i == 2 ? 1.0f : 0.0f);
        // Layer 0 holds the far wing, 1 the body and 2 the near wing. The bird is drawn facing
        // left already, so it needs no mirroring.
        layers[0].FillPolygon({{18, y - 1}, {23, y - 2 + wing[i] * 0.6f}, {26, y + wing[i]}, {21, y + 1}},
                              feathers.dark);
        layers[1].FillPolygon({{20, y}, {28, y - 3}, {28, y + 1}}, feathers.dark);
        layers[1].Sphere(16, y, 6.5f, 4.5f, feathers);
        layers[1].FillEllipse(14, y + 2, 4, 2.2f, belly.mid);
        layers[1].Sphere(10, y - 3, 3.8f, 3.6f, feathers);
        layers[1].FillPolygon({{7, y - 4}, {3, y - 2.5f}, {7, y - 1.5f}}, kBrass.mid);
        layers[1].Set(9, int(y - 4), kOutline);
        layers[1].Set(9, int(y - 5), kWhite);
        layers[2].FillPolygon({{13, y - 1}, {17, y + wing[i] - 1}, {22, y + wing[i] * 1.2f}, {19, y + 1}},
                              feathers.mid);
        layers[2].FillPolygon({{15, y}, {19, y + wing[i] * 0.8f}, {20, y + wing[i]}, {18, y}},
                              feathers.light);
        sheet.Put(i, 0, layers.Flatten(kOutline));
    }
    sheet.Write(writer, "Creatures");
    writer.WriteAnimation("Creatures", "BirdFly", "Bird", sheet.Row(0, 4));
}

// The carved friend that floats along in the ending.
void MakeTiki(ContentWriter& writer)
{
    constexpr int kW = 32, kH = 48;
    SpriteSheet sheet("Tiki", kW, kH, 4, 1);
    for (int i = 0; i < 4; ++i)
    {
        Canvas c(kW, kH);
        // The middle two frames sit one pixel lower. The tallest leaf reaches 6 rows above `top`,
        // so a `top` below 6 would push it off the canvas.
        const int top = 6 + (i == 1 || i == 2 ? 1 : 0);
        c.Block(7, top, 18, 34, kWood);
        // The grooves are placed relative to `top`, so they move with the block instead of sliding
        // over it.
        for (int y = top + 4; y < top + 34; y += 6)
            c.FillRect(8, y, 16, 1, kWood.dark);
        // Crown of leaves.
        c.FillPolygon({{6, float(top + 2)}, {10, float(top - 5)}, {14, float(top + 1)}}, kLeaf.mid);
        c.FillPolygon({{12, float(top + 1)}, {16, float(top - 6)}, {20, float(top + 1)}}, kLeaf.light);
        c.FillPolygon({{18, float(top + 1)}, {23, float(top - 5)}, {26, float(top + 2)}}, kLeaf.mid);
        // Eyes glowing in turn, a wide grin.
        const Rgba glow = Mix(kBrass.mid, kFireCore, i / 3.0f);
        c.FillRect(10, top + 8, 4, 4, kOutline);
        c.FillRect(18, top + 8, 4, 4, kOutline);
        c.FillRect(11, top + 9, 2, 2, glow);
        c.FillRect(19, top + 9, 2, 2, glow);
        c.FillRect(10, top + 18, 12, 4, kOutline);
        for (int x = 11; x < 21; x += 2)
            c.Set(x, top + 19, kTusk.mid);
        c.FillRect(15, top + 13, 2, 3, kWood.dark);
        // Comes after all the parts so that it follows the outer shape of block and leaves
        // together.
        c.Outline(kOutline);
        sheet.Put(i, 0, c);
    }
    sheet.Write(writer, "Creatures");
    writer.WriteAnimation("Creatures", "TikiFloat", "Tiki", sheet.Row(0, 4));
}
} // namespace

// Repeats the pose, scale and cell size of the idle row in MakeBoar, so the picture matches that
// animation; a change there has to be made here too. Frame numbers beyond 3 continue the same
// four-step cycle.
art::Canvas FireBoarFrame(int frame)
{
    BoarPose p;
    p.bob = (frame % 2) ? 1 : 0;
    p.flame = frame * kPi / 2;
    return Finish(DrawBoar(p, Form::Fire, 1, 64, 48), true);
}

void MakeCreatures(ContentWriter& writer)
{
    MakeBoar(writer);
    MakeChaseBoss(writer);
    MakeBird(writer);
    MakeTiki(writer);
}
} // namespace content::images
