#include "graphics/QuadList.h"

#include <GL/glew.h>
#include <cstring>

namespace quad_list
{
void* MapOrphaned(uint32_t buffer, size_t quadBytes, size_t capacity, size_t count)
{
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity * quadBytes), nullptr, GL_STREAM_DRAW);
    return glMapBufferRange(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * quadBytes),
                            GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
}

void WriteFourTimes(uint8_t* out, const uint8_t* entries, size_t entryBytes, size_t count)
{
    for (size_t quad = 0; quad < count; ++quad)
    {
        const uint8_t* entry = entries + quad * entryBytes;
        for (int corner = 0; corner < 4; ++corner, out += entryBytes)
            std::memcpy(out, entry, entryBytes);
    }
}
} // namespace quad_list
