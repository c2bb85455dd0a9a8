/*
 * Draws a batch of particles as textured quads with one draw call, through either of two vertex
 * arrays that feed the same program at the same attribute locations. Draw limits the count, sets
 * up program, texture and matrices, and first tries the quad list, where each particle's data is
 * written once for each of its four corners. When one of those buffers cannot be filled, the same
 * batch is drawn instanced instead, and m_instanced makes later calls skip the list. The
 * constructor builds both arrays, so a GL context has to be current by then.
 */
#include "graphics/ParticleRenderer.h"

#include "core/Log.h"
#include "graphics/QuadList.h"

#include <GL/glew.h>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace
{
// Attribute locations of the particle program.
constexpr GLuint kCorner = 0;
constexpr GLuint kPositionAndSize = 1;
constexpr GLuint kColour = 2;
constexpr GLuint kTexCoord = 3;

// Five floats a corner, 20 bytes: the position at byte 0, the texture coordinates at byte 12.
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

constexpr int kCorners = 4;
// The list repeats a particle's entry for each corner: 4 x 16 = 64 bytes of position and size, and
// 4 x 4 = 16 bytes of colour.
constexpr GLsizeiptr kVertexDataBytes = kCorners * kInstanceBytes; // per particle
constexpr GLsizeiptr kVertexColourBytes = kCorners * kColourBytes; // per particle
// The two triangles the rasteriser gets from a four-corner strip, in its order: (0, 1, 2),
// then the second with its first two corners swapped to keep the winding, (2, 1, 3).
constexpr uint32_t kQuadTriangles[] = {0, 1, 2, 2, 1, 3};
constexpr int kIndicesPerQuad = 6;
// The quad list's buffers start with room for this many particles.
constexpr uint32_t kFirstQuadCapacity = 1024;

// GL takes offsets into the bound buffer through pointer parameters, hence the cast.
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
    // The attribute remembers the buffer bound to GL_ARRAY_BUFFER at this call, so the bind above
    // has to come first. Stride 0 means tightly packed entries.
    glVertexAttribPointer(location, components, type, type == GL_UNSIGNED_BYTE ? GL_TRUE : GL_FALSE, 0,
                          ByteOffset(0));
    // Without the divisor the attribute would advance at each corner instead of once a particle.
    glVertexAttribDivisor(location, 1);
    return buffer;
}

// Orphaning lets the driver hand out fresh storage instead of waiting for last frame's
// draw to finish reading the old one.
void Upload(GLuint buffer, GLsizeiptr entryBytes, GLsizei count, const void* data)
{
    // `count` must not exceed kMaxInstances, the size of the storage; Draw clamps it. The buffer
    // keeps its name, so the attribute pointers set at creation stay valid.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, ParticleRenderer::kMaxInstances * entryBytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, count * entryBytes, data);
}
} // namespace

ParticleRenderer::ParticleRenderer(const std::string& vertexSource, const std::string& fragmentSource)
    : m_program(vertexSource, fragmentSource)
{
    CreateInstancedBuffers();
    CreateQuadListArray();
}

ParticleRenderer::~ParticleRenderer()
{
    const GLuint arrays[] = {m_vertexArray, m_quadArray};
    glDeleteVertexArrays(2, arrays);
    const GLuint buffers[] = {m_quadBuffer,  m_instanceBuffer,   m_colourBuffer,      m_cornerBuffer,
                              m_indexBuffer, m_vertexDataBuffer, m_vertexColourBuffer};
    glDeleteBuffers(7, buffers);
}

void ParticleRenderer::CreateInstancedBuffers()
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

// The same attributes at the same locations as the instanced layout, all per vertex.
void ParticleRenderer::CreateQuadListArray()
{
    glGenVertexArrays(1, &m_quadArray);
    glBindVertexArray(m_quadArray);
    // The buffers get names only here; ReserveQuads fills the corners and indices before the first
    // draw.
    GLuint buffers[4] = {};
    glGenBuffers(4, buffers);
    m_cornerBuffer = buffers[0];
    m_indexBuffer = buffers[1];
    m_vertexDataBuffer = buffers[2];
    m_vertexColourBuffer = buffers[3];

    glBindBuffer(GL_ARRAY_BUFFER, m_cornerBuffer);
    glEnableVertexAttribArray(kCorner);
    glVertexAttribPointer(kCorner, 3, GL_FLOAT, GL_FALSE, kQuadStride, ByteOffset(0));
    glEnableVertexAttribArray(kTexCoord);
    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, kQuadStride, ByteOffset(3 * sizeof(float)));
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexDataBuffer);
    glEnableVertexAttribArray(kPositionAndSize);
    glVertexAttribPointer(kPositionAndSize, 4, GL_FLOAT, GL_FALSE, 0, ByteOffset(0));
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexColourBuffer);
    glEnableVertexAttribArray(kColour);
    glVertexAttribPointer(kColour, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, ByteOffset(0));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer); // kept by the vertex array

    // The index buffer is not unbound while the array is bound, since that would detach it from
    // the array.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Makes the corner and index buffers large enough for `count` quads. Capacity never shrinks, and
// it at least doubles when it grows, up to kMaxInstances, so a slowly rising count seldom causes
// an upload.
void ParticleRenderer::ReserveQuads(uint32_t count)
{
    if (count <= m_quadCapacity)
        return;
    // Within the kMaxInstances limit, a first batch of 10 reserves 1024; 1500 then gives max(1500,
    // 2048, 1024) = 2048. Since Draw has clamped `count`, the limit cannot cut the capacity below
    // it.
    const uint32_t capacity =
        std::min(kMaxInstances, std::max({count, 2 * m_quadCapacity, kFirstQuadCapacity}));
    // The element buffer binding belongs to the vertex array, and the upload is handed only the
    // corner buffer, so this array has to be bound for the indices.
    glBindVertexArray(m_quadArray);
    quad_list::UploadRepeatedQuads(m_cornerBuffer, kQuad, kQuadTriangles, capacity);
    m_quadCapacity = capacity;
}

// Returns false, having drawn nothing, when either per-vertex buffer could not be filled.
bool ParticleRenderer::DrawQuadList(const ParticleBatch& batch, int32_t count)
{
    ReserveQuads(static_cast<uint32_t>(count));
    // Bound here as well, because ReserveQuads returns before its own bind when the capacity
    // suffices.
    glBindVertexArray(m_quadArray);
    const auto upload = [&](GLuint buffer, GLsizeiptr particleBytes, const void* entries, size_t entryBytes)
    {
        void* mapped = quad_list::MapOrphaned(buffer, static_cast<size_t>(particleBytes), m_quadCapacity,
                                              static_cast<size_t>(count));
        if (!mapped)
            return false;
        quad_list::WriteFourTimes(static_cast<uint8_t*>(mapped), static_cast<const uint8_t*>(entries),
                                  entryBytes, static_cast<size_t>(count));
        // GL_FALSE means the contents were lost while mapped, so the data must not be drawn and
        // counts as a failure.
        return glUnmapBuffer(GL_ARRAY_BUFFER) == GL_TRUE;
    };
    if (!upload(m_vertexDataBuffer, kVertexDataBytes, batch.instances, kInstanceBytes) ||
        !upload(m_vertexColourBuffer, kVertexColourBytes, batch.colours, kColourBytes))
    {
        Log("ParticleRenderer::Draw::The driver did not map a particle buffer: drawing one instance a "
            "particle instead");
        // Stays set, so the message is logged once and later batches do not try to map again.
        m_instanced = true;
        return false;
    }
    // Six indices a particle: 100 particles take 600 indices over 400 vertices.
    glDrawElements(GL_TRIANGLES, kIndicesPerQuad * count, GL_UNSIGNED_INT, ByteOffset(0));
    return true;
}

void ParticleRenderer::DrawInstanced(const ParticleBatch& batch, int32_t count) const
{
    glBindVertexArray(m_vertexArray);
    Upload(m_instanceBuffer, kInstanceBytes, count, batch.instances);
    Upload(m_colourBuffer, kColourBytes, count, batch.colours);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);
}

void ParticleRenderer::Draw(const ParticleBatch& batch)
{
    // Particles past kMaxInstances are left out, not split into a second draw.
    const GLsizei count = static_cast<GLsizei>(std::min(batch.count, kMaxInstances));
    if (count == 0 || !batch.instances || !batch.colours)
        return;
    m_program.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, batch.texture);
    m_program.SetMat4("matrix", batch.projView);
    m_program.SetMat4("texMat", batch.texMat);
    // DrawQuadList sets m_instanced itself on failure; falling through here keeps the current
    // batch from being missed.
    if (m_instanced || !DrawQuadList(batch, count))
        DrawInstanced(batch, count);

    // Texture unit 0 stays active and the program is not unset; blending is not touched here, so
    // the caller's setting applies.
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}
