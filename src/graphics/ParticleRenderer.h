#pragma once

#include "core/Mat4.h"
#include "graphics/Shader.h"

#include <cstdint>
#include <string>

// What one instanced particle draw needs: the live particles' draw data (4 floats
// x, y, z, size and 4 colour bytes each), the sheet texture, the cell's texture matrix
// and the camera's projection · view.
struct ParticleBatch
{
    uint32_t texture = 0;
    Mat4 projView = mat4::Identity();
    Mat4 texMat = mat4::Identity();
    const float* instances = nullptr;
    const uint8_t* colours = nullptr;
    uint32_t count = 0;
};

// The GPU side of the particle system: the particle program and two ways of feeding it
// the same vertices. One draw uploads a batch (orphaning both buffers first) and draws
// every particle of it with one call, in batch order:
// - quad list (the default): each particle's draw data written out for its four corners,
//   and a list of two triangles a particle over a fixed corner buffer. The program sees
//   per vertex exactly what the instanced draw feeds it, so the pixels are the same, but
//   a software rasteriser shades long runs of vertices instead of 4 at a time.
// - instanced (the reference the quad list is tested against): a unit quad drawn as a
//   triangle strip once per particle, the draw data advancing per instance.
// The quad list's buffers grow with the largest batch drawn. Needs a current GL context
// throughout.
class ParticleRenderer
{
public:
    static constexpr uint32_t kMaxInstances = 100000;

    // Builds the program from the two sources (failures are logged by Shader) and the
    // buffers.
    ParticleRenderer(const std::string& vertexSource, const std::string& fragmentSource);
    ~ParticleRenderer();
    ParticleRenderer(const ParticleRenderer&) = delete;
    ParticleRenderer& operator=(const ParticleRenderer&) = delete;

    // Draws `batch` (at most kMaxInstances of it; nothing for an empty one). Leaves no
    // vertex array, array buffer or texture bound.
    void Draw(const ParticleBatch& batch);

    bool m_instanced = false; // draw one instance per particle (the reference)

private:
    void CreateInstancedBuffers();
    void CreateQuadListArray();
    // Room in the quad list's buffers for `count` particles.
    void ReserveQuads(uint32_t count);
    void DrawInstanced(const ParticleBatch& batch, int32_t count) const;
    // False when the driver could not map a buffer (nothing drawn yet).
    bool DrawQuadList(const ParticleBatch& batch, int32_t count);

    Shader m_program;
    uint32_t m_vertexArray = 0;
    uint32_t m_quadBuffer = 0;
    uint32_t m_instanceBuffer = 0;
    uint32_t m_colourBuffer = 0;

    uint32_t m_quadArray = 0;
    uint32_t m_cornerBuffer = 0;       // corner and texture coordinate per vertex, fixed
    uint32_t m_indexBuffer = 0;        // two triangles per particle, fixed
    uint32_t m_vertexDataBuffer = 0;   // x, y, z, size per vertex, streamed
    uint32_t m_vertexColourBuffer = 0; // colour per vertex, streamed
    uint32_t m_quadCapacity = 0;       // particles the quad list's buffers hold
};
