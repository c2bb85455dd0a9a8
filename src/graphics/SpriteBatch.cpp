/*
 * Collects sprites that share a program, sheet and projection and draws them with one instanced
 * call. Create ties the shared quad and a per-instance buffer into one vertex array, Add queues
 * instances and flushes when the shared state changes, and Flush uploads the queue and draws it.
 * The caller has to flush after the last sprite, since a queue is not drawn until then or until
 * the state changes. The vertex source and the attribute setup must agree on every location.
 */
#include "graphics/SpriteBatch.h"

#include "graphics/Geometry.h"

#include <GL/glew.h>
#include <cstddef>
#include <regex>

namespace
{
constexpr GLuint kTransLocation = 3;  // 3 to 6, one column each
constexpr GLuint kTexMatLocation = 7; // 7 to 10
constexpr GLuint kTintLocation = 11;

const void* ByteOffset(size_t offset)
{
    return reinterpret_cast<const void*>(offset);
}

// A mat4 attribute takes four locations, one per 16-byte column: for the matrix at location 3,
// column 2 is location 5, 32 bytes past the matrix's start.
void InstanceMatrix(GLuint location, size_t offset)
{
    for (GLuint column = 0; column < 4; ++column)
    {
        glEnableVertexAttribArray(location + column);
        glVertexAttribPointer(location + column, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteBatch::Instance),
                              ByteOffset(offset + column * 4 * sizeof(float)));
        // Divisor 1 advances the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(location + column, 1);
    }
}
} // namespace

std::string SpriteBatch::InstancedVertexSource()
{
    // The same expressions as the sprite vertex programs, with attributes for the uniforms.
    return R"(#version 330 core
layout (location = 0) in vec3 position;
layout (location = 1) in vec4 vertexColour;
layout (location = 2) in vec2 texCoord;
layout (location = 3) in mat4 trans;
layout (location = 7) in mat4 texMat;
layout (location = 11) in vec4 tint;

uniform mat4 projview;

out vec2 cellCoord;
flat out float r;
flat out float g;
flat out float b;
flat out float a;

void main()
{
    gl_Position = projview * trans * vec4(position, 1.0);
    cellCoord = (texMat * vec4(texCoord, 0.0, 1.0)).xy;
    r = tint.x;
    g = tint.y;
    b = tint.z;
    a = tint.w;
}
)";
}

std::string SpriteBatch::InstancedFragmentSource(const std::string& fragmentSource)
{
    std::string source = fragmentSource;
    for (const char* channel : {"r", "g", "b", "a"})
    {
        // Turns "uniform float r;" into "flat in float r;". A combined declaration such as
        // "uniform float r, g;" does not match and leads to the empty result.
        const std::regex uniform(std::string(R"(\buniform\s+float\s+)") + channel + R"(\s*;)");
        if (!std::regex_search(source, uniform))
            return {};
        source = std::regex_replace(source, uniform, std::string("flat in float ") + channel + ";");
    }
    return source;
}

void SpriteBatch::Create(uint32_t quadVbo, uint32_t quadEbo)
{
    glGenVertexArrays(1, &m_vao);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    // The vertex array records this binding, so it must be made while m_vao is bound; Flush binds
    // only m_vao to get its indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadEbo);
    // Nine floats per vertex: position at 0 to 2, colour at 3 to 6, texture coordinates at 7 and
    // 8.
    constexpr GLsizei stride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, ByteOffset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, ByteOffset(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, ByteOffset(7 * sizeof(float)));
    glGenBuffers(1, &m_instanceVbo);
    // Each glVertexAttribPointer call records the buffer bound at that moment, so the switch must
    // come after the quad's attributes and before the instance ones.
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
    InstanceMatrix(kTransLocation, offsetof(Instance, trans));
    InstanceMatrix(kTexMatLocation, offsetof(Instance, texMat));
    glEnableVertexAttribArray(kTintLocation);
    glVertexAttribPointer(kTintLocation, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          ByteOffset(offsetof(Instance, tint)));
    glVertexAttribDivisor(kTintLocation, 1);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    m_capacity = 0;
}

void SpriteBatch::Release()
{
    if (m_instanceVbo != 0)
        glDeleteBuffers(1, &m_instanceVbo);
    if (m_vao != 0)
        glDeleteVertexArrays(1, &m_vao);
    m_instanceVbo = 0;
    m_vao = 0;
    m_queued.clear();
    m_shader = nullptr;
}

void SpriteBatch::Add(const Shader& instanced, uint32_t texture, const Mat4& projview,
                      const Instance& instance)
{
    if (!m_queued.empty() && (m_shader != &instanced || m_texture != texture || m_projview != projview))
        Flush();
    // Only the address is kept, so the Shader must stay alive and in place until the queue is
    // flushed.
    m_shader = &instanced;
    m_texture = texture;
    m_projview = projview;
    m_queued.push_back(instance);
}

void SpriteBatch::Flush()
{
    // Without a vertex array the queue is dropped, so it cannot keep growing.
    if (m_queued.empty() || m_vao == 0)
    {
        m_queued.clear();
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(m_queued.size() * sizeof(Instance));
    if (m_queued.size() > m_capacity)
    {
        // Capacity counts instances, not bytes. With room for 100 and 40 queued, the other branch
        // reallocates space for 100 and fills the first 40.
        m_capacity = m_queued.size();
        glBufferData(GL_ARRAY_BUFFER, bytes, m_queued.data(), GL_STREAM_DRAW);
    }
    else
    {
        // Orphaned, so the driver need not wait for the last draw to finish reading it.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_capacity * sizeof(Instance)), nullptr,
                     GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, m_queued.data());
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    m_shader->Use();
    m_shader->SetMat4(Shader::SpriteMatrix::Projview, m_projview);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glBindVertexArray(m_vao);
    glDrawElementsInstanced(GL_TRIANGLES, Geometry::kSpriteIndices, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(m_queued.size()));
    ++m_draws;
    m_queued.clear();
    UnbindAll();
}
