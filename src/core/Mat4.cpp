/*
 * Builds 4 x 4 transforms and combines them. Each builder starts from Identity and overwrites just
 * the elements that differ; a translation therefore sits in elements 12 to 14, the fourth column.
 */
#include "core/Mat4.h"

#include <cmath>

namespace mat4
{
Mat4 Identity()
{
    Mat4 m{};
    m[0] = m[5] = m[10] = m[15] = 1.0f;
    return m;
}

Mat4 Translate(float x, float y, float z)
{
    Mat4 m = Identity();
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

Mat4 Scale(float x, float y, float z)
{
    Mat4 m = Identity();
    m[0] = x;
    m[5] = y;
    m[10] = z;
    return m;
}

Mat4 RotateZ(float radians)
{
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    Mat4 m = Identity();
    // The first column is where +x lands, the second where +y lands: at a quarter turn (1, 0) goes
    // to (0, 1).
    m[0] = c;
    m[1] = s;
    m[4] = -s;
    m[5] = c;
    return m;
}

// Order matters: Multiply(Translate(5, 0, 0), Scale(2, 2, 2)) takes x = 1 to 2 and then to 7.
Mat4 Multiply(const Mat4& a, const Mat4& b)
{
    Mat4 m{};
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += At(a, k, row) * At(b, col, k);
            At(m, col, row) = sum;
        }
    return m;
}

namespace
{
Vec3 Normalized(const Vec3& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A zero vector comes back unchanged instead of being divided by zero.
    return length > 0.0f ? v * (1.0f / length) : v;
}

Vec3 Cross(const Vec3& a, const Vec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
} // namespace

// The rows are side, upward and negated forward, so points ahead of the eye get a negative z. `up`
// must not be parallel to the viewing direction: side and upward would then be zero and the view
// would collapse.
Mat4 LookAt(const Vec3& eye, const Vec3& centre, const Vec3& up)
{
    const Vec3 forward = Normalized(centre - eye);
    const Vec3 side = Normalized(Cross(forward, up));
    const Vec3 upward = Cross(side, forward);
    Mat4 m = Identity();
    At(m, 0, 0) = side.x;
    At(m, 1, 0) = side.y;
    At(m, 2, 0) = side.z;
    At(m, 0, 1) = upward.x;
    At(m, 1, 1) = upward.y;
    At(m, 2, 1) = upward.z;
    At(m, 0, 2) = -forward.x;
    At(m, 1, 2) = -forward.y;
    At(m, 2, 2) = -forward.z;
    // The fourth column moves the eye itself to the origin.
    At(m, 3, 0) = -Dot(side, eye);
    At(m, 3, 1) = -Dot(upward, eye);
    At(m, 3, 2) = Dot(forward, eye);
    return m;
}
} // namespace mat4
