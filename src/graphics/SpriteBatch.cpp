/*
 * Collects sprites and sends each run that shares a program, a sheet and a projview to OpenGL as
 * one draw call. Add appends to a queue; Flush packs the queue into plain floats and draws it by
 * one of two paths, DrawList or DrawInstanced, which feed the same shader inputs. Create has to
 * run first, because Flush throws the queue away while there is no vertex array, and the last
 * sprites added appear only after a closing Flush. The shader is kept by address from Add to
 * Flush, so it must outlive that span.
 */
#include "graphics/SpriteBatch.h"

#include "core/Log.h"
#include "graphics/Geometry.h"
#include "graphics/QuadList.h"

#include <GL/glew.h>
#include <algorithm>
#include <cstddef>
#include <regex>

namespace
{
// Locations 0 to 2 hold the quad's corner attributes. The numbers from here on must agree with the
// layout locations written in InstancedVertexSource.
constexpr GLuint kFirstInstanceLocation = 3;

const void* ByteOffset(size_t offset)
{
    return reinterpret_cast<const void*>(offset);
}

// OpenGL records the buffer bound to GL_ARRAY_BUFFER at the time of the pointer call, so the
// vertex array and the source buffer must both be bound before this runs.
void PackedAttribute(GLuint location, GLint size, size_t offset, GLuint divisor)
{
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(SpriteBatch::Packed),
                          ByteOffset(offset));
    glVertexAttribDivisor(location, divisor);
}

// What a sprite sends, from the bound array buffer: once an instance (divisor 1) or a vertex (0).
void PackedAttributes(GLuint divisor)
{
    // The order of these calls gives the fields locations 3 to 8. Moving one without changing the
    // shader source would feed it the wrong data.
    GLuint location = kFirstInstanceLocation;
    PackedAttribute(location++, 4, offsetof(SpriteBatch::Packed, trans0), divisor);
    PackedAttribute(location++, 4, offsetof(SpriteBatch::Packed, trans1), divisor);
    PackedAttribute(location++, 4, offsetof(SpriteBatch::Packed, trans3), divisor);
    PackedAttribute(location++, 4, offsetof(SpriteBatch::Packed, cellAxes), divisor);
    PackedAttribute(location++, 2, offsetof(SpriteBatch::Packed, cellOffset), divisor);
    PackedAttribute(location, 4, offsetof(SpriteBatch::Packed, tint), divisor);
}

// The sprite quad's corners from the bound array buffer, laid out as the sprite quad's own.
void CornerAttributes()
{
    // The stride constant counts floats, hence the multiplication: position starts at float 0,
    // colour at 3 and texture coordinate at 7.
    constexpr GLsizei stride = kSpriteQuadStride * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, ByteOffset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, ByteOffset(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, ByteOffset(7 * sizeof(float)));
}

// The quad list's buffers start with room for this many sprites.
constexpr size_t kFirstListCapacity = 1024;
} // namespace

// mat4::At takes the column first, then the row. Column 2 of both matrices is skipped, and the
// vertex shader puts zeros in its place.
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

// The flat outputs r, g, b and a pair by name with the inputs that InstancedFragmentSource
// declares, so both must change together.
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
        // "uniform float r;" becomes "flat in float r;". The required semicolon keeps a name such
        // as "radius" from matching, and it also means that a joint declaration like "uniform
        // float r, g;" is not recognised and gives an empty result.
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
    // The element buffer binding belongs to the bound vertex array, so it is made while m_vao is
    // bound. For the same reason the vertex array is unbound at the end before other bindings are
    // touched.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadEbo);
    CornerAttributes();
    glGenBuffers(1, &m_instanceVbo);
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
    PackedAttributes(1);

    glGenVertexArrays(1, &m_listVao);
    glBindVertexArray(m_listVao);
    glGenBuffers(1, &m_listCorners);
    glBindBuffer(GL_ARRAY_BUFFER, m_listCorners);
    CornerAttributes();
    glGenBuffers(1, &m_listData);
    glBindBuffer(GL_ARRAY_BUFFER, m_listData);
    PackedAttributes(0);
    glGenBuffers(1, &m_listIndices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_listIndices);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // The new buffers have no storage yet; zero capacities make the first draw of either path
    // allocate it.
    m_capacity = 0;
    m_listCapacity = 0;
}

// Names are set back to 0 after deletion, so a second call deletes nothing and a later Flush draws
// nothing. The quad buffers given to Create are not deleted here, and sprites still queued are
// dropped undrawn.
void SpriteBatch::Release()
{
    for (uint32_t* buffer : {&m_instanceVbo, &m_listCorners, &m_listData, &m_listIndices})
    {
        if (*buffer != 0)
            glDeleteBuffers(1, buffer);
        *buffer = 0;
    }
    for (uint32_t* array : {&m_vao, &m_listVao})
    {
        if (*array != 0)
            glDeleteVertexArrays(1, array);
        *array = 0;
    }
    m_queued.clear();
    m_shader = nullptr;
}

void SpriteBatch::ReserveList(size_t count)
{
    if (count <= m_listCapacity)
        return;
    // At least doubling keeps re-uploads rare while runs grow: with room for 1024, a run of 1500
    // reserves 2048 and a run of 3000 reserves 3000.
    const size_t capacity = std::max({count, 2 * m_listCapacity, kFirstListCapacity});
    // The upload is not handed m_listIndices; binding this vertex array makes it the current
    // element buffer.
    glBindVertexArray(m_listVao);
    quad_list::UploadRepeatedQuads(m_listCorners, kSpriteQuadVertices, kSpriteQuadIndices, capacity);
    m_listCapacity = capacity;
}

void SpriteBatch::Add(const Shader& instanced, uint32_t texture, const Mat4& projview,
                      const Instance& instance)
{
    // Flush draws with the stored program, sheet and matrix, so it must run before they are
    // overwritten below. Sheets A, A, B, A thus give three draws, in submission order.
    if (!m_queued.empty() && (m_shader != &instanced || m_texture != texture || m_projview != projview))
        Flush();
    m_shader = &instanced;
    m_texture = texture;
    m_projview = projview;
    m_queued.push_back(instance);
}

bool SpriteBatch::DrawList()
{
    const size_t count = m_packed.size();
    ReserveList(count);
    glBindVertexArray(m_listVao);
    void* mapped = quad_list::MapOrphaned(m_listData, 4 * sizeof(Packed), m_listCapacity, count);
    if (mapped)
        quad_list::WriteFourTimes(static_cast<uint8_t*>(mapped),
                                  reinterpret_cast<const uint8_t*>(m_packed.data()), sizeof(Packed), count);
    // glUnmapBuffer reports false when the buffer's contents were lost while mapped, so the data
    // cannot be drawn even though it was written.
    if (!mapped || glUnmapBuffer(GL_ARRAY_BUFFER) != GL_TRUE)
    {
        Log("SpriteBatch::Flush::The driver did not map the sprite buffer: drawing one instance a sprite "
            "instead");
        // Once set, this makes Flush choose instancing from then on, so the failed mapping is
        // neither retried nor logged at every flush.
        m_listsFailed = true;
        return false;
    }
    // The buffers may hold more quads than this run has; the index count limits the draw to the
    // first `count` sprites.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * kSpriteQuadIndices.size()), GL_UNSIGNED_INT,
                   nullptr);
    return true;
}

void SpriteBatch::DrawInstanced()
{
    const size_t count = m_packed.size();
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(count * sizeof(Packed));
    // Capacity is counted in instances and does not shrink between draws: after runs of 100 and
    // 300, a run of 50 keeps room for 300 and fills the first 50.
    if (count > m_capacity)
    {
        m_capacity = count;
        glBufferData(GL_ARRAY_BUFFER, bytes, m_packed.data(), GL_STREAM_DRAW);
    }
    else
    {
        // Orphaned, so the driver need not wait for the last draw to finish reading it.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_capacity * sizeof(Packed)), nullptr,
                     GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, m_packed.data());
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(m_vao);
    glDrawElementsInstanced(GL_TRIANGLES, Geometry::kSpriteIndices, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
}

void SpriteBatch::Flush()
{
    if (m_queued.empty() || m_vao == 0)
    {
        m_queued.clear();
        return;
    }
    // m_packed is a member so that its storage is reused from flush to flush. Both draw paths take
    // their sprite count from its size.
    m_packed.resize(m_queued.size());
    for (size_t i = 0; i < m_queued.size(); ++i)
        Pack(m_queued[i], m_packed[i]);
    m_shader->Use();
    m_shader->SetMat4(Shader::SpriteMatrix::Projview, m_projview);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    // A short run gains less from the list than writing its corners out costs, and a very long
    // one loses more to writing four times as many bytes (both measured on a software renderer).
    constexpr size_t kFewestForList = 256;
    constexpr size_t kMostForList = 4096;
    // Both limits are inclusive: 255 sprites are instanced, 256 to 4096 go through the list, and
    // 4097 are instanced again.
    const bool listed =
        m_lists && !m_listsFailed && m_packed.size() >= kFewestForList && m_packed.size() <= kMostForList;
    // DrawList returns false only before it has issued a draw, so falling through to instancing
    // cannot draw the run twice.
    if (!listed || !DrawList())
        DrawInstanced();
    // Counts one for each run drawn, whichever path was taken; a flush of an empty queue returns
    // earlier and is not counted.
    ++m_draws;
    m_queued.clear();
    UnbindAll();
}
