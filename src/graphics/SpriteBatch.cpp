#include "graphics/SpriteBatch.h"

#include "graphics/Geometry.h"

#include <GL/glew.h>
#include <cstddef>
#include <regex>

namespace
{
constexpr GLuint kFirstInstanceLocation = 3;

const void* ByteOffset(size_t offset)
{
    return reinterpret_cast<const void*>(offset);
}

void InstanceAttribute(GLuint location, GLint size, size_t offset)
{
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(SpriteBatch::Packed),
                          ByteOffset(offset));
    glVertexAttribDivisor(location, 1);
}

} // namespace

void SpriteBatch::Pack(const Instance& instance, Packed& packed)
{
    for (int row = 0; row < 4; ++row)
    {
        packed.trans0[row] = mat4::At(instance.trans, 0, row);
        packed.trans1[row] = mat4::At(instance.trans, 1, row);
        packed.trans3[row] = mat4::At(instance.trans, 3, row);
        packed.tint[row] = instance.tint[static_cast<size_t>(row)];
    }
    packed.cellAxes[0] = mat4::At(instance.texMat, 0, 0);
    packed.cellAxes[1] = mat4::At(instance.texMat, 0, 1);
    packed.cellAxes[2] = mat4::At(instance.texMat, 1, 0);
    packed.cellAxes[3] = mat4::At(instance.texMat, 1, 1);
    packed.cellOffset[0] = mat4::At(instance.texMat, 3, 0);
    packed.cellOffset[1] = mat4::At(instance.texMat, 3, 1);
}

std::string SpriteBatch::InstancedVertexSource()
{
    // The same expressions as the sprite vertex programs, with attributes for the uniforms. The
    // columns left out only ever meet a zero (the quad's z, the cell's third coordinate), so the
    // zeros in their place give the same numbers.
    return R"(#version 330 core
layout (location = 0) in vec3 position;
layout (location = 1) in vec4 vertexColour;
layout (location = 2) in vec2 texCoord;
layout (location = 3) in vec4 trans0;
layout (location = 4) in vec4 trans1;
layout (location = 5) in vec4 trans3;
layout (location = 6) in vec4 cellAxes;
layout (location = 7) in vec2 cellOffset;
layout (location = 8) in vec4 tint;

uniform mat4 projview;

out vec2 cellCoord;
flat out float r;
flat out float g;
flat out float b;
flat out float a;

void main()
{
    mat4 trans = mat4(trans0, trans1, vec4(0.0), trans3);
    mat4 texMat = mat4(vec4(cellAxes.xy, 0.0, 0.0), vec4(cellAxes.zw, 0.0, 0.0), vec4(0.0),
                       vec4(cellOffset, 0.0, 1.0));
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
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadEbo);
    constexpr GLsizei stride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, ByteOffset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, ByteOffset(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, ByteOffset(7 * sizeof(float)));
    glGenBuffers(1, &m_instanceVbo);
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
    GLuint location = kFirstInstanceLocation;
    InstanceAttribute(location++, 4, offsetof(SpriteBatch::Packed, trans0));
    InstanceAttribute(location++, 4, offsetof(SpriteBatch::Packed, trans1));
    InstanceAttribute(location++, 4, offsetof(SpriteBatch::Packed, trans3));
    InstanceAttribute(location++, 4, offsetof(SpriteBatch::Packed, cellAxes));
    InstanceAttribute(location++, 2, offsetof(SpriteBatch::Packed, cellOffset));
    InstanceAttribute(location, 4, offsetof(SpriteBatch::Packed, tint));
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
    m_shader = &instanced;
    m_texture = texture;
    m_projview = projview;
    m_queued.push_back(instance);
}

void SpriteBatch::Flush()
{
    if (m_queued.empty() || m_vao == 0)
    {
        m_queued.clear();
        return;
    }
    m_packed.resize(m_queued.size());
    for (size_t i = 0; i < m_queued.size(); ++i)
        Pack(m_queued[i], m_packed[i]);
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(m_queued.size() * sizeof(SpriteBatch::Packed));
    if (m_queued.size() > m_capacity)
    {
        m_capacity = m_queued.size();
        glBufferData(GL_ARRAY_BUFFER, bytes, m_packed.data(), GL_STREAM_DRAW);
    }
    else
    {
        // Orphaned, so the driver need not wait for the last draw to finish reading it.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_capacity * sizeof(SpriteBatch::Packed)),
                     nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, m_packed.data());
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
