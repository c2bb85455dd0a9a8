#pragma once

#include "engine/Mat4.h"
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

// The GPU side of the particle system: a unit quad, two streamed per-instance buffers
// with room for kMaxInstances particles, their vertex array and the particle program.
// One draw uploads a batch (orphaning both buffers first) and draws every particle of
// it with a single instanced triangle strip. Needs a current GL context throughout.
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
    void Draw(const ParticleBatch& batch) const;

private:
    void CreateBuffers();

    Shader m_program;
    uint32_t m_vertexArray = 0;
    uint32_t m_quadBuffer = 0;
    uint32_t m_instanceBuffer = 0;
    uint32_t m_colourBuffer = 0;
};
