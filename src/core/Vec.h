/*
 * Plain float vectors that start at zero, with component-wise arithmetic for Vec3. Equality is
 * exact, without a tolerance: a vector holding a NaN does not even equal itself.
 */
#pragma once

// Base header: any folder may include it.

// Two and three single-precision floats: positions, offsets, scales.
struct Vec2
{
    float x = 0.0f;
    float y = 0.0f;

    friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct Vec3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vec3& operator+=(const Vec3& other)
    {
        x += other.x;
        y += other.y;
        z += other.z;
        return *this;
    }
    Vec3& operator-=(const Vec3& other)
    {
        x -= other.x;
        y -= other.y;
        z -= other.z;
        return *this;
    }
    // `a` is taken by value, so the compound operator changes a copy and the caller's operand
    // stays as it was.
    friend Vec3 operator+(Vec3 a, const Vec3& b) { return a += b; }
    friend Vec3 operator-(Vec3 a, const Vec3& b) { return a -= b; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(const Vec3&, const Vec3&) = default;
};
