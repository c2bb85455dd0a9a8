/*
 * Works out debug transforms, grid line positions and sprite visibility as plain functions that
 * keep no state. The transforms scale a unit shape first, then turn it where an angle applies,
 * then move it into place. A line's turn comes from DebugLineAngle.
 */
#include "graphics/RenderMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace render_math
{
namespace
{
bool Within(float value, float low, float high)
{
    return value >= low && value <= high;
}
} // namespace

float DebugLineAngle(const Vec3& from, const Vec3& to, const Vec3& reference, float angleOffset)
{
    const Vec3 d = to - from;
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Only the length of `d` is divided out, so `reference` must be a unit vector for a true
    // angle. The clamp below keeps rounding from leaving acos's domain.
    const float dot = reference.x * d.x + reference.y * d.y + reference.z * d.z;
    // A zero-length line has no direction; it draws as a point, so any angle will do.
    float angle = length > 0.0f ? std::acos(std::clamp(dot / length, -1.0f, 1.0f)) : 0.0f;
    angle += angleOffset;
    // acos cannot tell up from down. With reference (1, 0, 0) and no offset, a line straight down
    // has π/2 here and leaves with 3π/2.
    if (from.y > to.y)
        angle = 2.0f * std::numbers::pi_v<float> - angle;
    return angle;
}

Mat4 DebugLineTransform(const Vec3& from, const Vec3& to, const Vec3& reference, float angleOffset)
{
    const Vec3 d = to - from;
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    const float angle = DebugLineAngle(from, to, reference, angleOffset);
    return mat4::Multiply(mat4::Multiply(mat4::Translate(from.x, from.y, 0.0f), mat4::RotateZ(angle)),
                          mat4::Scale(length, 1.0f, 1.0f));
}

Mat4 DebugShapeTransform(const Vec2& centre, const Vec2& size, int kind)
{
    const float factor = kind == 1 ? 1.42f : 1.0f;
    return mat4::Multiply(mat4::Translate(centre.x, centre.y, 0.0f),
                          mat4::Scale(size.x * factor, size.y * factor, 1.0f));
}

Mat4 DebugBoxTransform(const Vec2& centre, const Vec2& size, float angle)
{
    return mat4::Multiply(mat4::Multiply(mat4::Translate(centre.x, centre.y, 0.0f), mat4::RotateZ(angle)),
                          mat4::Scale(size.x, size.y, 1.0f));
}

std::vector<float> GridLines(float low, float high, float step, size_t limit)
{
    std::vector<float> lines;
    // The negated comparisons also turn away NaN, and a limit of 0 would keep the doubling below
    // going forever.
    if (!(step > 0.0f) || !(high >= low) || !std::isfinite(low) || !std::isfinite(high) || limit == 0)
        return lines;
    double spacing = step;
    // From 0 to 100 at step 1 with limit 30, the counts 101, 51 and 26 end at a spacing of 4.
    while ((static_cast<double>(high) - low) / spacing + 1.0 > static_cast<double>(limit))
        spacing *= 2.0;
    // The first multiple at or above `low`: -5 with spacing 4 starts at -4.
    for (double at = std::ceil(low / spacing) * spacing; at <= high; at += spacing)
        lines.push_back(static_cast<float>(at));
    return lines;
}

bool SpriteInView(const Vec3& position, const Vec3& scale, const Vec3& camera, float width, float height,
                  float zoom)
{
    const float left = camera.x - width * zoom;
    const float right = camera.x + width * zoom;
    const float bottom = camera.y - height * zoom;
    const float top = camera.y + height * zoom;
    const float spriteLeft = position.x - scale.x;
    const float spriteRight = position.x + scale.x;
    const float spriteBottom = position.y - scale.y;
    const float spriteTop = position.y + scale.y;
    if (Within(spriteLeft, left, right) || Within(spriteRight, left, right))
        return true;
    if (Within(spriteBottom, bottom, top) || Within(spriteTop, bottom, top))
        return true;
    // With no edge in range, the sprite on each axis either spans the view or misses it; the
    // camera's point tells which.
    return camera.x > spriteLeft && camera.x < spriteRight && camera.y > spriteBottom && camera.y < spriteTop;
}
} // namespace render_math
