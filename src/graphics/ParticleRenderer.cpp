#include "graphics/ParticleRenderer.h"

#include <GL/glew.h>
#include <algorithm>
#include <cstddef>

namespace
{
// Attribute locations of the particle program.
constexpr GLuint kCorner = 0;
constexpr GLuint kPositionAndSize = 1;
constexpr GLuint kColour = 2;
constexpr GLuint kTexCoord = 3;

constexpr GLsizei kQuadStride = 5 * sizeof(float);
constexpr GLsizeiptr kInstanceBytes = 4 * sizeof(float);
constexpr GLsizeiptr kColourBytes = 4;

// Corners (x, y, z) with their texture coordinates (u, v), as a triangle strip.
constexpr float kQuad[] = {
    -0.5f, -0.5f, 0.0f, 0.0f, 0.0f, //
    0.5f,  -0.5f, 0.0f, 1.0f, 0.0f, //
    -0.5f, 0.5f,  0.0f, 0.0f, 1.0f, //
    0.5f,  0.5f,  0.0f, 1.0f, 1.0f, //
};

const void* ByteOffset(size_t offset)
{
    return reinterpret_cast<const void*>(offset);
}

// A stream buffer of kMaxInstances entries feeding `location` once per instance; bytes
// are normalised to 0..1. Needs the vertex array bound.
GLuint CreateInstanceBuffer(GLuint location, GLint components, GLenum type, GLsizeiptr entryBytes)
{
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, ParticleRenderer::kMaxInstances * entryBytes, nullptr, GL_STREAM_DRAW);
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, components, type, type == GL_UNSIGNED_BYTE ? GL_TRUE : GL_FALSE, 0,
                          ByteOffset(0));
    glVertexAttribDivisor(location, 1);
    return buffer;
}

// Orphaning lets the driver hand out fresh storage instead of waiting for last frame's
// draw to finish reading the old one.
void Upload(GLuint buffer, GLsizeiptr entryBytes, GLsizei count, const void* data)
{
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, ParticleRenderer::kMaxInstances * entryBytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, count * entryBytes, data);
}
} // namespace

ParticleRenderer::ParticleRenderer(const std::string& vertexSource, const std::string& fragmentSource)
    : m_program(vertexSource, fragmentSource)
{
    CreateBuffers();
}

ParticleRenderer::~ParticleRenderer()
{
    glDeleteVertexArrays(1, &m_vertexArray);
    const GLuint buffers[] = {m_quadBuffer, m_instanceBuffer, m_colourBuffer};
    glDeleteBuffers(3, buffers);
}

void ParticleRenderer::CreateBuffers()
{
    glGenVertexArrays(1, &m_vertexArray);
    glBindVertexArray(m_vertexArray);

    glGenBuffers(1, &m_quadBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_quadBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(kQuad), kQuad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(kCorner);
    glVertexAttribPointer(kCorner, 3, GL_FLOAT, GL_FALSE, kQuadStride, ByteOffset(0));
    glEnableVertexAttribArray(kTexCoord);
    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, kQuadStride, ByteOffset(3 * sizeof(float)));

    m_instanceBuffer = CreateInstanceBuffer(kPositionAndSize, 4, GL_FLOAT, kInstanceBytes);
    m_colourBuffer = CreateInstanceBuffer(kColour, 4, GL_UNSIGNED_BYTE, kColourBytes);

    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void ParticleRenderer::Draw(const ParticleBatch& batch) const
{
    const GLsizei count = static_cast<GLsizei>(std::min(batch.count, kMaxInstances));
    if (count == 0 || !batch.instances || !batch.colours)
        return;
    m_program.Use();
    glBindVertexArray(m_vertexArray);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, batch.texture);

    Upload(m_instanceBuffer, kInstanceBytes, count, batch.instances);
    Upload(m_colourBuffer, kColourBytes, count, batch.colours);

    m_program.SetMat4("matrix", batch.projView);
    m_program.SetMat4("texMat", batch.texMat);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);

    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}
