#include "graphics/PngCheck.h"

#include "resources/TestImages.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
bool Unsafe(const std::string& bytes)
{
    return IsUnsafePng({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
}

std::string Chunk(const char* type, const std::string& data)
{
    const size_t length = data.size();
    return std::string{static_cast<char>(length >> 24), static_cast<char>(length >> 16),
                       static_cast<char>(length >> 8), static_cast<char>(length)} +
           type + data + "CRC!";
}

// Both were found by fuzzing the texture loader: an image data chunk claiming a gigabyte,
// for which the decoder set memory aside before reading, and an empty one before any
// image data, from which it copied through a null pointer.
TEST(PngCheck, RefusesChunksTheDecoderMishandles)
{
    const std::string png = test::PngBytes(3, 2);
    const size_t data = png.find("IDAT") - 4;
    ASSERT_NE(png.find("IDAT"), std::string::npos);
    std::string claimsAGigabyte = png;
    claimsAGigabyte.replace(data, 4, std::string("\x40\x00\x00\x00", 4));
    std::string emptyFirst = png;
    emptyFirst.insert(data, Chunk("IDAT", ""));
    std::string emptyLater = png;
    emptyLater.insert(png.find("IEND") - 4, Chunk("IDAT", ""));
    const std::string afterTheEnd = png + std::string("\x7F\xFF\xFF\xFF", 4) + "IDAT";

    EXPECT_FALSE(Unsafe(png));
    EXPECT_TRUE(Unsafe(claimsAGigabyte));
    EXPECT_TRUE(Unsafe(png.substr(0, data + 10))) << "cut short inside the image data";
    EXPECT_TRUE(Unsafe(emptyFirst));
    EXPECT_FALSE(Unsafe(emptyLater)) << "after image data an empty chunk is harmless";
    EXPECT_FALSE(Unsafe(png.substr(0, png.size() - 4))) << "only the last checksum missing";
    EXPECT_FALSE(Unsafe(afterTheEnd)) << "the decoder stops at the end chunk";
    EXPECT_FALSE(Unsafe("GIF89a\x40\x00\x00\x00")) << "not a PNG file";
}
} // namespace
