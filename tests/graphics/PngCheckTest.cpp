#include "graphics/PngCheck.h"

#include "resources/TestImages.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
bool Overruns(const std::string& bytes)
{
    return PngChunkOverrunsFile({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
}

// The damaged file the fuzzer found had an image data chunk claiming a gigabyte, for
// which the decoder set memory aside before reading.
TEST(PngCheck, ChunksUpToTheEndChunkMustFitInTheFile)
{
    const std::string png = test::PngBytes(3, 2);
    const size_t data = png.find("IDAT") - 4;
    ASSERT_NE(png.find("IDAT"), std::string::npos);
    std::string claimsAGigabyte = png;
    claimsAGigabyte.replace(data, 4, std::string("\x40\x00\x00\x00", 4));
    const std::string afterTheEnd = png + std::string("\x7F\xFF\xFF\xFFjunk", 8);

    EXPECT_FALSE(Overruns(png));
    EXPECT_TRUE(Overruns(claimsAGigabyte));
    EXPECT_TRUE(Overruns(png.substr(0, data + 10))) << "cut short inside the image data";
    EXPECT_FALSE(Overruns(png.substr(0, png.size() - 4))) << "only the last checksum missing";
    EXPECT_FALSE(Overruns(afterTheEnd)) << "the decoder stops at the end chunk";
    EXPECT_FALSE(Overruns("GIF89a\x40\x00\x00\x00")) << "not a PNG file";
}
} // namespace
