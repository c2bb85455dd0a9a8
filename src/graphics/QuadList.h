#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Many quads drawn as one list of triangles, each quad's data written out for its four corners: a
// software rasteriser shades long runs of vertices there, where an instanced draw hands it four at
// a time. Needs a current GL context.
namespace quad_list
{
// Fills `cornerBuffer` and the element buffer of the bound vertex array with `quads` copies of one
// quad's four corners and its triangles' indices, each copy's indices moved on by four corners.
void UploadRepeatedQuads(uint32_t cornerBuffer, std::span<const float> corners,
                         std::span<const uint32_t> indices, size_t quads);
// Binds `buffer` as the array buffer, orphans it with room for `capacity` quads of `quadBytes` and
// maps the first `count` of them for writing; null when the driver does not map it.
void* MapOrphaned(uint32_t buffer, size_t quadBytes, size_t capacity, size_t count);
// Each of `count` entries of `entryBytes` written once for every corner of its quad.
void WriteFourTimes(uint8_t* out, const uint8_t* entries, size_t entryBytes, size_t count);
} // namespace quad_list
