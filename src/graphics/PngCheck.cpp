/*
 * Walks a PNG's chunks by their headers alone, without decoding or verifying checksums, and stops
 * at the end chunk or the first damage it looks for.
 */
#include "graphics/PngCheck.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace
{
using ChunkType = std::array<uint8_t, 4>;

constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t kChunkHeader = 8; // length and type; the checksum after the data is not needed
constexpr size_t kChecksum = 4;
constexpr ChunkType kImageData = {'I', 'D', 'A', 'T'};
constexpr ChunkType kEnd = {'I', 'E', 'N', 'D'};

// Needs four readable bytes from `at`; the loop's condition provides them.
uint32_t BigEndianAt(std::span<const uint8_t> bytes, size_t at)
{
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 |
           uint32_t{bytes[at + 3]};
}

bool IsType(std::span<const uint8_t> bytes, size_t at, const ChunkType& type)
{
    // The type follows the four length bytes.
    return std::equal(type.begin(), type.end(), bytes.begin() + static_cast<ptrdiff_t>(at) + 4);
}
} // namespace

bool IsUnsafePng(std::span<const uint8_t> bytes)
{
    if (bytes.size() < kSignature.size() || !std::equal(kSignature.begin(), kSignature.end(), bytes.begin()))
        return false;
    bool imageData = false;
    for (size_t at = kSignature.size(); at + kChunkHeader <= bytes.size();)
    {
        const size_t length = BigEndianAt(bytes, at);
        // Subtracting cannot wrap, since the loop condition guarantees a whole header.
        if (length > bytes.size() - at - kChunkHeader)
            return true;
        if (IsType(bytes, at, kEnd))
            return false;
        if (IsType(bytes, at, kImageData))
        {
            if (length == 0 && !imageData)
                return true;
            imageData = true;
        }
        // A 13-byte chunk at 8 leads to 8 + 8 + 13 + 4 = 33. Passing the end just finishes the
        // loop.
        at += kChunkHeader + length + kChecksum;
    }
    return false;
}
