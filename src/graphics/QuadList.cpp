/*
 * Prepares quads for drawing as one triangle list: corners and indices are repeated once into
 * static buffers, while per-quad data goes into freshly mapped storage, each entry written four
 * times.
 */
#include "graphics/QuadList.h"

#include <GL/glew.h>
#include <cstring>
#include <vector>

namespace quad_list
{
void UploadRepeatedQuads(uint32_t cornerBuffer, std::span<const float> corners,
                         std::span<const uint32_t> indices, size_t quads)
{
    std::vector<float> allCorners;
    allCorners.reserve(quads * corners.size());
    std::vector<uint32_t> allIndices;
    allIndices.reserve(quads * indices.size());
    for (size_t quad = 0; quad < quads; ++quad)
    {
        allCorners.insert(allCorners.end(), corners.begin(), corners.end());
        // Each copy skips the corners of the quads before it: corner 2 of quad 3 becomes 4 * 3 + 2
        // = 14.
        for (const uint32_t corner : indices)
            allIndices.push_back(static_cast<uint32_t>(4 * quad) + corner);
    }
    glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(allCorners.size() * sizeof(float)),
                 allCorners.data(), GL_STATIC_DRAW);
    // The element buffer binding belongs to the vertex array, so that array must be bound before
    // the call.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(allIndices.size() * sizeof(uint32_t)),
                 allIndices.data(), GL_STATIC_DRAW);
}

void* MapOrphaned(uint32_t buffer, size_t quadBytes, size_t capacity, size_t count)
{
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Fresh storage spares the driver from waiting for draws that still read the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity * quadBytes), nullptr, GL_STREAM_DRAW);
    // GL refuses a `count` of 0 or one above `capacity`, which gives null.
    return glMapBufferRange(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * quadBytes),
                            GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
}

void WriteFourTimes(uint8_t* out, const uint8_t* entries, size_t entryBytes, size_t count)
{
    for (size_t quad = 0; quad < count; ++quad)
    {
        const uint8_t* entry = entries + quad * entryBytes;
        // `out` runs on through the quads and needs room for 4 * count * entryBytes bytes.
        for (int corner = 0; corner < 4; ++corner, out += entryBytes)
            std::memcpy(out, entry, entryBytes);
    }
}
} // namespace quad_list
