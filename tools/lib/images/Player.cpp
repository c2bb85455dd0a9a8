/*
 * Draws the aviator's animation frames from a jointed figure. Each clip function fills in one pose
 * per frame; the pose is turned into joint positions, painted into back, body and front layers,
 * and flattened with an outline. Clips that stand on the ground are first shifted so that the
 * lowest pixel meets a fixed row, while swimming and drowning skip that step. Bubbles, sparks and
 * swing trails go onto the flattened frame, so they get no outline and do not affect the shift.
 * The last function packs the clips into one sheet, a row each.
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

// The drawing numbers assume this size: the figure stands around column 24 and its ground row is
// 45, so a new cell size means changing them too.
constexpr int kCell = 48;
constexpr float kPi = 3.14159265f;

struct Point
{
    float x = 0, y = 0;
};
Point operator+(Point a, Point b)
{
    return {a.x + b.x, a.y + b.y};
}

enum class Eyes
{
    Open,
    Closed,
    Hurt,
    Wide,
    Squint
};

// Everything that changes between two frames of the aviator.
struct Pose
{
    Point offset;             // whole body
    float lean = 0;           // head and shoulders forward
    float crouch = 0;         // hips and everything above lowered
    // Y grows downwards. The default 8 puts a foot at row 45 below a hip at 37.
    Point footBack{-3, 8};    // relative to the hip
    Point footFront{3, 8};    //
    Point handBack{-1, 6.5f}; // relative to the shoulder
    Point handFront{1, 6.5f}; //
    Eyes eyes = Eyes::Open;
    bool mouthOpen = false;
    float scarfPhase = 0;
    // Not normalised in Scarf, so a longer vector gives a longer tail.
    Point scarfDirection{-1, 0.25f};
    bool wrench = false;
    float wrenchAngle = 0; // 0 points up, positive turns forward
};

struct Skeleton
{
    Point hip, torso, neck, head, shoulderBack, shoulderFront;
};

Skeleton Bones(const Pose& p)
{
    const float ox = 24 + p.offset.x, oy = p.offset.y + p.crouch;
    // The hip ignores the lean and the higher joints take a growing share of it: half at the
    // torso, 0.6 at the shoulders, 0.8 at the neck and all of it at the head. With a lean of 4 the
    // torso is at column 26 and the head at 29, so the back curves forward.
    return Skeleton{{ox, 37 + oy},
                    {ox + p.lean * 0.5f, 31.5f + oy},
                    {ox + p.lean * 0.8f, 27 + oy},
                    {ox + 1 + p.lean, 20.5f + oy},
                    {ox - 1.5f + p.lean * 0.6f, 29 + oy},
                    {ox + 1.5f + p.lean * 0.6f, 29 + oy}};
}

void Leg(Canvas& c, Point hip, Point foot, const Ramp& cloth, const Ramp& boot)
{
    c.ThickLine(hip.x, hip.y, foot.x, foot.y - 1.5f, 3.6f, cloth.mid);
    c.ThickLine(hip.x - 0.8f, hip.y, foot.x - 0.8f, foot.y - 2, 1.2f, cloth.light);
    c.FillEllipse(foot.x + 1, foot.y - 1.2f, 2.9f, 1.9f, boot.mid);
    c.FillRect(int(foot.x) - 1, int(foot.y - 0.5f), 5, 1, boot.dark);
}

void Arm(Canvas& c, Point shoulder, Point hand, const Ramp& sleeve)
{
    c.ThickLine(shoulder.x, shoulder.y, hand.x, hand.y, 3.2f, sleeve.mid);
    c.ThickLine(shoulder.x - 0.5f, shoulder.y - 0.5f, hand.x - 0.5f, hand.y - 0.5f, 1.0f, sleeve.light);
    c.Sphere(hand.x, hand.y + 0.5f, 1.9f, 1.9f, kSkin);
}

void Scarf(Canvas& c, Point neck, const Pose& p)
{
    const Point start{neck.x - 2.5f, neck.y + 0.5f};
    const float length = 10;
    Point previous = start;
    for (int s = 1; s <= 8; ++s)
    {
        const float t = s / 8.0f;
        // The factor t makes the wave nothing at the neck and largest, up to 1.6 pixels, at the
        // tip, so the tail stays attached while it flutters.
        const float wave = std::sin(p.scarfPhase + t * 3.2f) * 1.6f * t;
        // The wave runs across the tail's direction.
        const Point at{start.x + p.scarfDirection.x * length * t - p.scarfDirection.y * wave,
                       start.y + p.scarfDirection.y * length * t + p.scarfDirection.x * wave};
        c.ThickLine(previous.x, previous.y, at.x, at.y, 3.2f - t * 1.2f,
                    s % 3 == 0 ? kScarf.dark : kScarf.mid);
        previous = at;
    }
}

void Head(Canvas& c, Point h, const Pose& p)
{
    const float rx = 6.8f, ry = 6.4f;
    const float lx = -0.55f, ly = -0.65f, lz = 0.52f;
    for (int y = int(h.y - ry) - 1; y <= int(h.y + ry) + 1; ++y)
        for (int x = int(h.x - rx) - 1; x <= int(h.x + rx) + 1; ++x)
        {
            // Shades the head like a ball seen from the front: sqrt(1 - d) is the depth of the
            // surface, and its product with the light vector is greatest towards the upper left.
            // Points with d above 1 must be skipped first, since the root would be of a negative
            // number. Near the centre the light is about 0.52, which picks the middle tone.
            const float nx = (x + 0.5f - h.x) / rx, ny = (y + 0.5f - h.y) / ry;
            const float d = nx * nx + ny * ny;
            if (d > 1)
                continue;
            const float light = nx * lx + ny * ly + std::sqrt(1 - d) * lz;
            // The leather cap covers the crown and comes lower at the back of the head.
            const float dx = x + 0.5f - h.x, dy = y + 0.5f - h.y;
            // Five pixels behind the centre the limit is -1.5 + 3.5 = 2, so the cap reaches 2
            // pixels below the centre there, while in front it ends 1.5 above.
            const bool cap = dy < -1.5f + std::max(0.0f, -dx) * 0.7f;
            const Ramp& ramp = cap ? kLeather : kSkin;
            c.Set(x, y, light > 0.62f ? ramp.light : light > 0.05f ? ramp.mid : ramp.dark);
        }
    // Ear flap and goggles on the cap.
    c.Sphere(h.x - 2.5f, h.y + 1.8f, 1.9f, 2.5f, kLeather);
    c.FillEllipse(h.x + 2.5f, h.y - 4.2f, 2.4f, 2.2f, kBrass.mid);
    c.FillEllipse(h.x + 2.5f, h.y - 4.2f, 1.3f, 1.2f, Rgba::Hex(0x7fd8f0));
    c.Set(int(h.x + 2), int(h.y - 5), kWhite);
    c.FillRect(int(h.x - 2), int(h.y - 5), 2, 1, kBrass.dark);
    // Face, looking right.
    const int ex = int(h.x + 3), ey = int(h.y);
    switch (p.eyes)
    {
    case Eyes::Open:
        c.FillRect(ex, ey, 2, 3, kInk);
        c.Set(ex, ey, kWhite);
        break;
    case Eyes::Closed:
        c.FillRect(ex, ey + 2, 2, 1, kInk);
        break;
    case Eyes::Squint:
        c.FillRect(ex, ey + 1, 2, 1, kInk);
        c.Set(ex - 1, ey, kInk);
        break;
    case Eyes::Hurt:
        c.Set(ex - 1, ey, kInk);
        c.Set(ex + 1, ey, kInk);
        c.Set(ex, ey + 1, kInk);
        c.Set(ex - 1, ey + 2, kInk);
        c.Set(ex + 1, ey + 2, kInk);
        break;
    case Eyes::Wide:
        c.FillRect(ex - 1, ey - 1, 3, 4, kWhite);
        c.FillRect(ex, ey, 2, 2, kInk);
        break;
    }
    c.Set(int(h.x + 3), int(h.y + 3), Rgba::Hex(0xf08a7a));
    c.Set(int(h.x + 4), int(h.y + 3), Rgba::Hex(0xf08a7a));
    if (p.mouthOpen)
        c.FillRect(int(h.x + 4), int(h.y + 4), 2, 2, kScarf.dark);
}

void Wrench(Canvas& c, Point hand, float angle)
{
    // Angle 0 gives (0, -1), which is up on the canvas, and a quarter turn gives (1, 0), forward.
    // The head and jaw are placed along this vector, so they turn with the handle.
    const Point dir{std::sin(angle), -std::cos(angle)};
    const Point tip{hand.x + dir.x * 10, hand.y + dir.y * 10};
    c.ThickLine(hand.x - dir.x * 1.5f, hand.y - dir.y * 1.5f, tip.x, tip.y, 2.4f, kSteel.mid);
    c.ThickLine(hand.x + dir.x * 2, hand.y + dir.y * 2, hand.x + dir.x * 6, hand.y + dir.y * 6, 0.9f,
                kSteel.light);
    c.Sphere(tip.x, tip.y, 3.4f, 3.4f, kSteel);
    c.FillEllipse(tip.x + dir.x * 2.2f, tip.y + dir.y * 2.2f, 1.5f, 1.5f, Rgba());
    c.Sphere(hand.x, hand.y, 2.0f, 2.0f, kBrass);
}

// Draws the aviator into three layers: back limbs and scarf, body and head, front limbs.
Layers Draw(const Pose& p)
{
    Layers layers(kCell, kCell);
    const Skeleton b = Bones(p);
    const Ramp backCloth = Ramp::Of(kTrousers.dark, 0.25f);
    const Ramp backSleeve = Ramp::Of(kCoat.dark, 0.25f);

    Canvas& back = layers[0];
    Scarf(back, b.neck, p);
    Leg(back, {b.hip.x - 1.5f, b.hip.y}, b.hip + p.footBack, backCloth, kLeather);
    Arm(back, b.shoulderBack, b.shoulderBack + p.handBack, backSleeve);

    Canvas& body = layers[1];
    body.Sphere(b.torso.x, b.torso.y, 5.5f, 6.2f, kCoat);
    // The belt takes its row from the hip but its columns from the torso, so it slides with the
    // lean and stays level.
    for (int x = int(b.torso.x - 6); x <= int(b.torso.x + 6); ++x)
        body.Tint(x, int(b.hip.y - 2), kBrass.mid);
    body.Tint(int(b.torso.x + 2), int(b.hip.y - 2), kBrass.light);
    body.Tint(int(b.torso.x + 3), int(b.torso.y - 3), kBrass.light);
    body.Tint(int(b.torso.x + 3), int(b.torso.y), kBrass.light);
    body.FillEllipse(b.neck.x, b.neck.y, 4.6f, 2.0f, kScarf.mid);
    body.FillRect(int(b.neck.x - 3), int(b.neck.y + 1), 6, 1, kScarf.dark);
    Head(body, b.head, p);

    Canvas& front = layers[2];
    Leg(front, {b.hip.x + 1.5f, b.hip.y}, b.hip + p.footFront, kTrousers, kLeather);
    const Point hand = b.shoulderFront + p.handFront;
    // The wrench goes first so that the fist is painted over its grip.
    if (p.wrench)
        Wrench(front, hand, p.wrenchAngle);
    Arm(front, b.shoulderFront, hand, kCoat);
    return layers;
}

// Moves every layer down so the lowest opaque pixel sits on the ground row.
void DropToGround(Layers& layers, int groundY)
{
    // All layers are searched together and moved by the same amount, so the figure stays in one
    // piece. If the lowest pixel is on row 43 and the ground is 45, everything moves 2 down; -1
    // means nothing was drawn and nothing moves.
    int lowest = -1;
    for (const Canvas& part : layers.parts)
        for (int y = 0; y < part.Height(); ++y)
            for (int x = 0; x < part.Width(); ++x)
                if (part.At(x, y).a != 0)
                    lowest = std::max(lowest, y);
    if (lowest >= 0)
        layers.Rotate(0, 0, 0, 0, float(groundY - lowest));
}

void Smear(Canvas& c, Point centre, float from, float to, float radius)
{
    for (int s = 0; s <= 16; ++s)
    {
        // Seventeen samples run along the arc, with angles measured as in Wrench. Alpha rises from
        // 60 to 210, so the trail is faint where it starts and bright at `to`.
        const float a = from + (to - from) * s / 16.0f;
        const float alpha = 60 + 150 * s / 16.0f;
        for (float r = radius - 1.5f; r <= radius + 1.0f; r += 0.5f)
            c.Blend(int(centre.x + std::sin(a) * r), int(centre.y - std::cos(a) * r),
                    kWhite.WithAlpha(std::uint8_t(alpha)));
    }
}

void Spark(Canvas& c, Point at, int size, Rgba colour)
{
    for (int i = -size; i <= size; ++i)
    {
        c.Set(int(at.x) + i, int(at.y), colour);
        c.Set(int(at.x), int(at.y) + i, colour);
    }
    c.Set(int(at.x) - 1, int(at.y) - 1, colour);
    c.Set(int(at.x) + 1, int(at.y) + 1, colour);
    c.Set(int(at.x) + 1, int(at.y) - 1, colour);
    c.Set(int(at.x) - 1, int(at.y) + 1, colour);
}

void Bubble(Canvas& c, float x, float y, float r)
{
    c.FillEllipse(x, y, r + 0.8f, r + 0.8f, Rgba::Hex(0x2a6a9e));
    c.FillEllipse(x, y, r, r, Rgba::Hex(0xbfefff, 150));
    c.Set(int(x - r * 0.4f), int(y - r * 0.4f), kWhite);
}

// Takes the layers by value, so the caller's copy keeps its position. The ground shift comes
// before the outline, which therefore is not part of the measurement.
Canvas Finish(Layers layers, bool ground = true)
{
    if (ground)
        DropToGround(layers, 45);
    return layers.Flatten(kOutline);
}

// Feet at phase `a` of a step cycle: each swings `reach` about its own centre, the one
// moving forward lifted by `lift`; `down` is the leg length.
void Stride(Pose& p, float a, float frontCentre, float backCentre, float reach, float lift, float down)
{
    // A foot moves forward while the cosine is positive, since that is the slope of the sine, and
    // only then is it lifted. For Walk at 60 degrees the front foot is 3.9 forward and 6.75 down,
    // half lifted, while the back foot is at -3.9 and stays at 8.
    p.footFront = {frontCentre + reach * std::sin(a), down - lift * std::max(0.0f, std::cos(a))};
    p.footBack = {backCentre - reach * std::sin(a), down - lift * std::max(0.0f, -std::cos(a))};
}

std::vector<Canvas> Idle()
{
    std::vector<Canvas> frames;
    const float breath[] = {0, 0.5f, 1, 0.5f};
    for (int i = 0; i < 4; ++i)
    {
        Pose p;
        p.crouch = std::round(breath[i]);
        p.handFront.y -= breath[i] * 0.5f;
        p.scarfPhase = i * kPi / 2;
        p.eyes = i == 3 ? Eyes::Closed : Eyes::Open;
        frames.push_back(Finish(Draw(p)));
    }
    return frames;
}

std::vector<Canvas> Walk()
{
    std::vector<Canvas> frames;
    for (int i = 0; i < 6; ++i)
    {
        const float a = i * 2 * kPi / 6;
        Pose p;
        p.lean = 1;
        Stride(p, a, 0, 0, 4.5f, 2.5f, 8);
        // Each hand swings against the foot of its own side, hence the opposite signs of the sine:
        // front foot forward, front hand back.
        p.handFront = {1 - 3.5f * std::sin(a), 6};
        p.handBack = {-1 + 3.5f * std::sin(a), 6};
        p.scarfPhase = a * 2;
        p.scarfDirection = {-1, 0.1f};
        // Standing on the ground foot makes the body rise as the legs pass each other.
        frames.push_back(Finish(Draw(p)));
    }
    return frames;
}

std::vector<Canvas> Jump()
{
    std::vector<Pose> poses(6);
    poses[0].crouch = 3;
    poses[0].footBack = {-4, 5};
    poses[0].footFront = {4, 5};
    poses[0].handFront = {-2, 5};
    poses[0].handBack = {-4, 4};
    poses[1].footBack = {-1, 9};
    poses[1].footFront = {2, 9};
    poses[1].handFront = {3, -6};
    poses[1].handBack = {-2, -6};
    // Must follow the settings of pose 1, whose raised hands it keeps.
    poses[2] = poses[1];
    poses[2].footBack = {-3, 7};
    poses[2].footFront = {3, 5};
    poses[3].footBack = {-3, 8};
    poses[3].footFront = {4, 4};
    poses[3].handFront = {4, -5};
    poses[3].handBack = {-3, -5};
    poses[3].mouthOpen = true;
    poses[4].footBack = {-4, 5};
    poses[4].footFront = {3, 4};
    poses[4].handFront = {5, 1};
    poses[4].handBack = {-5, 1};
    poses[5].footBack = {-2, 9};
    poses[5].footFront = {3, 8};
    poses[5].handFront = {5, -4};
    poses[5].handBack = {-4, -5};
    poses[5].eyes = Eyes::Wide;
    poses[5].scarfDirection = {-0.6f, -0.8f};
    std::vector<Canvas> frames;
    for (int i = 0; i < 6; ++i)
    {
        poses[i].scarfPhase = i * 1.3f;
        if (i != 5)
            poses[i].scarfDirection = {-0.8f, 0.6f};
        // Each frame is grounded, so the pictures hold the pose but not the height of the jump.
        frames.push_back(Finish(Draw(poses[i])));
    }
    return frames;
}

std::vector<Canvas> Swim()
{
    std::vector<Canvas> frames;
    for (int i = 0; i < 4; ++i)
    {
        const float a = i * kPi / 2;
        Pose p;
        p.footFront = {2 + 2 * std::sin(a), 9};
        p.footBack = {-2 - 2 * std::sin(a), 9};
        // The stroke is set for an upright figure; the turn below brings a hand above the shoulder
        // to the front.
        p.handFront = {4 + 3 * std::cos(a), -4 + 5 * std::sin(a)};
        p.handBack = {3 - 3 * std::cos(a), -3 - 4 * std::sin(a)};
        p.scarfDirection = {-0.2f, 1};
        p.scarfPhase = a;
        p.eyes = Eyes::Squint;
        Layers layers = Draw(p);
        // Lying in the water, head forward.
        layers.Rotate(1.25f, 24, 31, 0, 2);
        // Turning the layers before the outline is added keeps the outline even. Flatten is called
        // directly, as Finish would pull the swimmer down to the ground row.
        Canvas frame = layers.Flatten(kOutline);
        if (i % 2 == 0)
            Bubble(frame, 42, 22 - i, 1.2f);
        frames.push_back(frame);
    }
    return frames;
}

std::vector<Canvas> Drown()
{
    std::vector<Canvas> frames;
    for (int i = 0; i < 4; ++i)
    {
        const float a = i * kPi / 2;
        Pose p;
        p.offset.y = 1;
        p.handFront = {3 + std::cos(a) * 2, -8 + std::sin(a) * 2};
        p.handBack = {-3 - std::cos(a) * 2, -7 - std::sin(a) * 2};
        p.footFront = {2, 8.0f - float(i % 2)};
        p.footBack = {-2, 7.0f + float(i % 2)};
        p.eyes = Eyes::Wide;
        p.mouthOpen = true;
        p.scarfDirection = {-0.5f, -0.9f};
        p.scarfPhase = a;
        Canvas frame = Draw(p).Flatten(kOutline);
        // The first bubble climbs 3 pixels a frame, from 17 to 8, and both sway a pixel from side
        // to side.
        Bubble(frame, 33 + (i % 2), 17 - i * 3, 1.5f);
        Bubble(frame, 36 - (i % 2), 9 - i, 1.0f);
        frames.push_back(frame);
    }
    return frames;
}

std::vector<Canvas> Attack()
{
    struct Step
    {
        float angle;
        Point hand;
        float lean;
    };
    // Angle, hand and lean for each frame. The wrench starts behind the back at -2.3, passes over
    // the head, reaches 2.4 in front and swings back to 1.0.
    const Step steps[] = {{-2.3f, {-3, -4}, -1}, {-1.1f, {0, -7}, 0}, {0.6f, {5, -3}, 1},
                          {1.6f, {7, 1}, 2},     {2.4f, {5, 4}, 2},   {1.0f, {2, 3}, 1}};
    std::vector<Canvas> frames;
    for (int i = 0; i < 6; ++i)
    {
        Pose p;
        p.wrench = true;
        p.wrenchAngle = steps[i].angle;
        p.handFront = steps[i].hand;
        p.lean = steps[i].lean;
        p.handBack = {-3, 4};
        p.footFront = {4, 8};
        p.footBack = {-4, 8};
        p.eyes = i >= 2 && i <= 4 ? Eyes::Squint : Eyes::Open;
        p.mouthOpen = i == 3;
        p.scarfPhase = i * 1.1f;
        Canvas frame = Finish(Draw(p));
        const Skeleton b = Bones(p);
        const Point hand = b.shoulderFront + p.handFront;
        // The trail ends 0.3 radians short of the wrench, at 0.3 for an angle of 0.6, so it
        // follows behind the tool; the next frame does the same with 1.3 and 1.6.
        if (i == 2)
            Smear(frame, hand, -1.6f, 0.3f, 11);
        if (i == 3)
        {
            Smear(frame, hand, -0.6f, 1.3f, 11);
            Spark(frame, {hand.x + 12, hand.y + 1}, 3, kBrass.light);
        }
        frames.push_back(frame);
    }
    return frames;
}

std::vector<Canvas> Push()
{
    std::vector<Canvas> frames;
    for (int i = 0; i < 6; ++i)
    {
        const float a = i * 2 * kPi / 6;
        Pose p;
        p.lean = 4;
        p.crouch = 1;
        p.handFront = {6, 0};
        p.handBack = {5, 1};
        // The step centres are 1 and -5, so the back leg trails far behind the hip while the body
        // leans forward.
        Stride(p, a, 1, -5, 3, 1.5f, 7);
        p.eyes = Eyes::Squint;
        p.scarfPhase = a;
        frames.push_back(Finish(Draw(p)));
    }
    return frames;
}

std::vector<Canvas> Death()
{
    std::vector<Canvas> frames;
    // Negative angles tip the body backwards, and the last three frames lie flat at a quarter
    // turn.
    const float angles[] = {0, -0.45f, -1.0f, -1.5708f, -1.5708f, -1.5708f};
    for (int i = 0; i < 6; ++i)
    {
        Pose p;
        p.eyes = Eyes::Hurt;
        p.lean = i == 0 ? -2 : 0;
        p.handFront = i == 0 ? Point{3, -7} : Point{4, -4};
        p.handBack = i == 0 ? Point{-3, -7} : Point{-4, -4};
        p.mouthOpen = i < 3;
        p.scarfPhase = i;
        Layers layers = Draw(p);
        // The body turns about the feet at (24, 45). Lying flat, the head's centre would land
        // about 24.5 pixels to the left, at the cell edge, so the sideways shift grows to 10 and
        // brings it to about 9.5. Finish then sets the turned body on the ground row.
        layers.Rotate(angles[i], 24, 45, i >= 3 ? 10.0f : i * 3.0f, 0);
        Canvas frame = Finish(layers);
        if (i >= 4)
            for (int s = 0; s < 3; ++s)
            {
                const float a = s * 2.1f + i * 0.9f;
                Spark(frame, {18 + std::cos(a) * 6, 28 + std::sin(a) * 2}, 1, kBrass.light);
            }
        frames.push_back(frame);
    }
    return frames;
}

std::vector<Canvas> Cutscene()
{
    std::vector<Canvas> frames;
    for (int i = 0; i < 4; ++i)
    {
        Pose p;
        p.handFront = {4, -7};
        p.lean = 1;
        p.scarfDirection = {-1, -0.1f};
        p.scarfPhase = i * kPi / 2;
        p.crouch = i % 2;
        p.eyes = i == 2 ? Eyes::Closed : Eyes::Squint;
        frames.push_back(Finish(Draw(p)));
    }
    return frames;
}
} // namespace

void MakePlayer(ContentWriter& writer)
{
    // Rows follow the player's states, which are also its animation indices.
    const std::vector<std::pair<const char*, std::vector<Canvas>>> rows = {
        {"PlayerIdle", Idle()}, {"PlayerWalk", Walk()},   {"PlayerSwim", Swim()},
        {"PlayerJump", Jump()}, {"PlayerDrown", Drown()}, {"PlayerAttack", Attack()},
        {"PlayerPush", Push()}, {"PlayerDeath", Death()}, {"PlayerCutscene", Cutscene()}};
    // Six columns fit the longest clips; a clip with more frames needs a wider sheet. Clips of
    // four frames leave the last two cells of their row empty.
    SpriteSheet sheet("Player", kCell, kCell, 6, int(rows.size()));
    for (size_t row = 0; row < rows.size(); ++row)
    {
        const auto& frames = rows[row].second;
        for (size_t column = 0; column < frames.size(); ++column)
            sheet.Put(int(column), int(row), frames[column]);
        // Passing the real frame count keeps those empty cells out of the animation.
        writer.WriteAnimation("Player", rows[row].first, sheet.Name(),
                              sheet.Row(int(row), int(frames.size())));
    }
    sheet.Write(writer, "Characters");
}
} // namespace content::images
