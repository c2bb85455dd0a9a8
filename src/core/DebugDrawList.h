#pragma once

// Base header: any folder may include it.

#include "core/Colour.h"
#include "core/Vec.h"

#include <cstdint>
#include <vector>

// Debug outlines and lines the physics code asks for, kept as plain data so that
// physics never calls GL. The renderer draws them: each shape as its debug shape
// (kind 0 a box outline from the sprite quad, kind 1 a circle, `vertexCount` vertices
// of it), each line as its debug line (angle measured from +x, plus `angleOffset`).
struct DebugShape
{
    static constexpr int kBox = 0;
    static constexpr int kCircle = 1;

    Vec2 centre;
    Vec2 size;
    int vertexCount = 4;
    int kind = kBox;
};

struct DebugLine
{
    Vec3 from;
    Vec3 to;
    Colour colour;
    float angleOffset = 0.0f; // radians
};

struct DebugDrawList
{
    std::vector<DebugShape> shapes;
    std::vector<DebugLine> lines;

    void AddShape(const Vec2& centre, const Vec2& size, int vertexCount, int kind)
    {
        shapes.push_back({centre, size, vertexCount, kind});
    }
    void AddLine(const Vec3& from, const Vec3& to, Colour colour, float angleOffset)
    {
        lines.push_back({from, to, colour, angleOffset});
    }
    void Clear()
    {
        shapes.clear();
        lines.clear();
    }
    bool Empty() const { return shapes.empty() && lines.empty(); }
};
