#pragma once

#include <array>
#include <cstdint>

// One vertex array with its vertex buffer and, for the sprite quad, its index buffer.
struct Mesh
{
    uint32_t vao = 0;
    uint32_t vbo = 0;
    uint32_t ebo = 0;

    void Bind() const;
};

// The sprite quad: x, y, z, r, g, b, a, u, v per corner, and its two triangles.
inline constexpr int kSpriteQuadStride = 9;
inline constexpr std::array<float, 4 * kSpriteQuadStride> kSpriteQuadVertices = {
    0.5f,  0.5f,  0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, //
    0.5f,  -0.5f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, //
    -0.5f, -0.5f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f, //
    -0.5f, 0.5f,  0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f,
};
inline constexpr std::array<uint32_t, 6> kSpriteQuadIndices = {0, 1, 3, 1, 2, 3};

// The renderer's fixed geometry, uploaded once (the glyph quad is refilled per glyph):
// - screen quad: x, y, u, v covering clip space, a triangle fan of 4;
// - sprite quad: x, y, z, r, g, b, a, u, v, the unit square about the origin with v
//   running downwards, white, drawn as 6 indices;
// - line: (0, 0, 0) to (1, 0, 0); circle: 36 points of radius 0.5, both x, y, z, r, g, b, a;
// - glyph quad: 6 vertices of x, y, u, v, dynamic.
struct Geometry
{
    static constexpr int kCirclePoints = 36;
    static constexpr int kSpriteIndices = 6;
    static constexpr int kGlyphVertices = 6;

    void Create();
    void Release();

    Mesh screenQuad;
    Mesh spriteQuad;
    Mesh line;
    Mesh circle;
    Mesh glyphQuad;
};

// No vertex array, no texture, no program: what every draw leaves behind.
void UnbindAll();
