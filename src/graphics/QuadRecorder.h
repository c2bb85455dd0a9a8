#pragma once

#include "core/Mat4.h"
#include "core/Vec.h"

#include <array>
#include <cstdint>
#include <functional>

// A textured quad as the frame hands it to the GPU: its corners in clip space (x, y), the
// texture coordinate at each, the tint and the texture. For tools that draw the same frame
// another way; the frame builds none unless a recorder is installed.
struct RecordedQuad
{
    uint32_t texture = 0;
    std::array<Vec2, 4> corners{}; // around the quad, so (0, 1, 2) and (0, 2, 3) cover it
    std::array<Vec2, 4> uvs{};
    std::array<float, 4> tint{1.0f, 1.0f, 1.0f, 1.0f};
};

using QuadRecorder = std::function<void(const RecordedQuad&)>;

namespace quad_recording
{
// Where `matrix` takes the point (x, y, 0, 1), divided through by w.
inline Vec2 Project(const Mat4& matrix, float x, float y)
{
    const auto row = [&](int r)
    { return mat4::At(matrix, 0, r) * x + mat4::At(matrix, 1, r) * y + mat4::At(matrix, 3, r); };
    const float w = row(3);
    return {row(0) / w, row(1) / w};
}

inline Vec2 Apply(const Mat4& matrix, float u, float v)
{
    return {mat4::At(matrix, 0, 0) * u + mat4::At(matrix, 1, 0) * v + mat4::At(matrix, 3, 0),
            mat4::At(matrix, 0, 1) * u + mat4::At(matrix, 1, 1) * v + mat4::At(matrix, 3, 1)};
}
} // namespace quad_recording
