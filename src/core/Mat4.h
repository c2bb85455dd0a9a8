#pragma once

// Base header: any folder may include it.

#include "core/Vec.h"

#include <array>

// A 4 x 4 single-precision matrix, column-major (element [col][row] at col * 4 + row),
// uploaded to GL untransposed. Vectors are columns, so Multiply(a, b) applies b first.
using Mat4 = std::array<float, 16>;

namespace mat4
{
Mat4 Identity();
Mat4 Translate(float x, float y, float z);
Mat4 Scale(float x, float y, float z);
// Rotation by `radians` counter-clockwise about the z axis.
Mat4 RotateZ(float radians);
// a · b.
Mat4 Multiply(const Mat4& a, const Mat4& b);
// Right-handed view matrix looking from `eye` towards `centre`.
Mat4 LookAt(const Vec3& eye, const Vec3& centre, const Vec3& up);

inline float& At(Mat4& m, int col, int row)
{
    return m[col * 4 + row];
}
inline float At(const Mat4& m, int col, int row)
{
    return m[col * 4 + row];
}
} // namespace mat4
