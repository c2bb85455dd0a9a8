#pragma once

#include <cstddef>
#include <vector>

#include "core/Mat4.h"
#include "core/Vec.h"

// The numbers behind the renderer's draws, apart from the GL calls.
namespace render_math
{
// Angle of a debug line from `from` to `to` against `reference`, plus `angleOffset`;
// a line going downwards (from.y > to.y) takes 2π minus that angle.
float DebugLineAngle(const Vec3& from, const Vec3& to, const Vec3& reference, float angleOffset);
// translate(from) · rotate(angle) · scale(length, 1, 1) for the unit line.
Mat4 DebugLineTransform(const Vec3& from, const Vec3& to, const Vec3& reference, float angleOffset);
// translate(centre) · scale(size · factor) for the unit box (kind 0, factor 1) or the
// unit circle (kind 1, factor 1.42).
Mat4 DebugShapeTransform(const Vec2& centre, const Vec2& size, int kind);
// translate(centre) · rotate(angle) · scale(size) for the unit box.
Mat4 DebugBoxTransform(const Vec2& centre, const Vec2& size, float angle);

// Where the grid's lines cross [low, high]: the multiples of `step` there, in order. When
// more than `limit` would be drawn the step doubles until they fit, so a fine grid seen
// from far off does not fill the view.
std::vector<float> GridLines(float low, float high, float step, size_t limit);

// The cull test of a sprite at `position` with `scale` against a camera at `camera`
// showing width x height pixels at `zoom`: the view box reaches the full window size
// each way and the sprite's box twice its drawn extent, so near misses still draw.
bool SpriteInView(const Vec3& position, const Vec3& scale, const Vec3& camera, float width, float height,
                  float zoom);
} // namespace render_math
