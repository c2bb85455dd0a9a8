/*
 * Builds the fixed meshes the renderer draws with and frees them again. Create needs a current GL
 * context with its functions loaded. Each mesh is uploaded first and its attributes are declared
 * straight after, because those calls act on the vertex array and buffer that Upload leaves bound.
 * From then on, binding the vertex array brings back the whole layout.
 */
#include "graphics/Geometry.h"

#include <GL/glew.h>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace
{
// Corners run top right, bottom right, bottom left, top left, the order a fan needs; v is 1 at the
// top, unlike the sprite quad.
constexpr std::array<float, 16> kScreenQuad = {
    1.0f, 1.0f, 1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 0.0f, -1.0f, -1.0f, 0.0f, 0.0f, -1.0f, 1.0f, 0.0f, 1.0f,
};

constexpr std::array<float, 14> kLine = {
    0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f,
};

std::vector<float> CircleVertices()
{
    std::vector<float> vertices;
    for (int k = 0; k < Geometry::kCirclePoints; ++k)
    {
        // Ten degrees a step, clockwise from the top: k = 0 gives (0, 0.5) and k = 9 gives (0.5,
        // 0). The last point is at 350 degrees, so the start is not repeated. The step and
        // kCirclePoints must change together.
        const float angle = static_cast<float>(k) * 10.0f * std::numbers::pi_v<float> / 180.0f;
        vertices.insert(vertices.end(), {0.5f * std::sin(angle), 0.5f * std::cos(angle), 0.0f, 1, 1, 1, 1});
    }
    return vertices;
}

void Attribute(GLuint location, GLint components, GLsizei stride, size_t offset)
{
    // The offset counts bytes into the bound array buffer, and the call records that buffer in the
    // bound vertex array.
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
    glEnableVertexAttribArray(location);
}

Mesh Upload(const float* data, size_t bytes, GLenum usage)
{
    Mesh mesh;
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vbo);
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, usage);
    return mesh;
}

// Position and colour, the layout of the line and the circle.
void PositionColourLayout()
{
    constexpr GLsizei stride = 7 * sizeof(float);
    Attribute(0, 3, stride, 0);
    Attribute(1, 4, stride, 3 * sizeof(float));
}

void DeleteMesh(Mesh& mesh)
{
    if (mesh.vao != 0)
        glDeleteVertexArrays(1, &mesh.vao);
    if (mesh.vbo != 0)
        glDeleteBuffers(1, &mesh.vbo);
    if (mesh.ebo != 0)
        glDeleteBuffers(1, &mesh.ebo);
    // Zeroed names make a second Release skip the deletes.
    mesh = Mesh{};
}
} // namespace

void Mesh::Bind() const
{
    glBindVertexArray(vao);
}

void Geometry::Create()
{
    screenQuad = Upload(kScreenQuad.data(), sizeof(kScreenQuad), GL_STATIC_DRAW);
    Attribute(0, 2, 4 * sizeof(float), 0);
    Attribute(1, 2, 4 * sizeof(float), 2 * sizeof(float));

    spriteQuad = Upload(kSpriteQuadVertices.data(), sizeof(kSpriteQuadVertices), GL_STATIC_DRAW);
    glGenBuffers(1, &spriteQuad.ebo);
    // The index buffer binding is stored in the vertex array, so this must come while the sprite
    // quad's array is still bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteQuad.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(kSpriteQuadIndices), kSpriteQuadIndices.data(),
                 GL_STATIC_DRAW);
    constexpr GLsizei spriteStride = kSpriteQuadStride * sizeof(float);
    Attribute(0, 3, spriteStride, 0);
    Attribute(1, 4, spriteStride, 3 * sizeof(float));
    Attribute(2, 2, spriteStride, 7 * sizeof(float));

    line = Upload(kLine.data(), sizeof(kLine), GL_STATIC_DRAW);
    PositionColourLayout();

    const std::vector<float> circlePoints = CircleVertices();
    circle = Upload(circlePoints.data(), circlePoints.size() * sizeof(float), GL_STATIC_DRAW);
    PositionColourLayout();

    // Null data reserves 6 * 4 * 4 = 96 bytes without filling them; GraphicsSys::DrawText
    // overwrites them with the 24 floats of GlyphQuad.
    glyphQuad = Upload(nullptr, kGlyphVertices * 4 * sizeof(float), GL_DYNAMIC_DRAW);
    Attribute(0, 4, 4 * sizeof(float), 0);

    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void Geometry::Release()
{
    for (Mesh* mesh : {&screenQuad, &spriteQuad, &line, &circle, &glyphQuad})
        DeleteMesh(*mesh);
}

void UnbindAll()
{
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}
