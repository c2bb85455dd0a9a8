/*
 * Checks how image files become textures: which files decode, what size is reported, and what is
 * uploaded to GL. Each test passes a path to the loader and looks at its three outputs, the
 * texture name, width and height. Without a display or a window the size is still read and the
 * texture stays 0. The last test opens a window and reads the texture back from GL, so it is
 * skipped where there is no display.
 */
#include "graphics/GraphicsSys.h"

#include "core/Globals.h"
#include "platform/Window.h"
#include "resources/TestImages.h"
#include "support/TempAssets.h"

#include <GL/glew.h>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

namespace
{
class SpritesheetTest : public ::testing::Test
{
protected:
    void SetUp() override { test::ResetEngineState(); }
    void TearDown() override { test::ResetEngineState(); }

    std::string Write(const std::string& name, const std::string& bytes)
    {
        m_assets.Write(name, bytes);
        return (m_assets.Root() / name).string();
    }

    test::TempAssets m_assets;
};

TEST_F(SpritesheetTest, HeadlessGivesTheSizeAndNoTexture)
{
    g_headless = true;
    struct Case
    {
        const char* name;
        std::string bytes;
        int32_t width;
        int32_t height;
    };
    // Truncated.png keeps 40 bytes: signature and header take 33, so its size can be read but its
    // image data is cut off, and the result is 0 by 0. The last two have headers claiming sizes
    // that their data does not hold.
    const Case cases[] = {
        {"Sheet.png", test::PngBytes(5, 3), 5, 3},
        {"Garbage.png", "definitely not an image", 0, 0},
        {"Empty.png", "", 0, 0},
        {"Truncated.png", test::PngBytes(5, 3).substr(0, 40), 0, 0},
        {"Huge.png", test::PngClaimingSize(100000, 100000), 0, 0},
        {"Wide.png", test::PngClaimingSize(20000, 1), 0, 0},
    };
    for (const Case& c : cases)
    {
        // Starting values the loader would not return, so a 0 below proves that it wrote the
        // output.
        uint32_t texture = 99;
        int32_t width = -1;
        int32_t height = -1;
        GraphicsSys::InitSpritesheet(Write(c.name, c.bytes), texture, width, height);
        EXPECT_EQ(texture, 0u) << c.name;
        EXPECT_EQ(width, c.width) << c.name;
        EXPECT_EQ(height, c.height) << c.name;
    }
    uint32_t texture = 0;
    int32_t width = -1;
    int32_t height = -1;
    GraphicsSys::InitSpritesheet((m_assets.Root() / "Missing.png").string(), texture, width, height);
    EXPECT_EQ(width, 0);
    // A path that exists but is not a file has to fail like a missing one.
    GraphicsSys::InitSpritesheet(m_assets.Root().string(), texture, width, height);
    EXPECT_EQ(width, 0) << "a directory";
}

// Only PNG files decode: stb_image's JPEG decoder wrote and read outside its Huffman
// tables on the damaged files kept in the corpus, and the damaged PNG files there are
// refused before decoding.
TEST_F(SpritesheetTest, OnlyPngFilesDecode)
{
    g_headless = true;
    const std::filesystem::path corpus = std::filesystem::path(TOLVARA_SOURCE_DIR) / "fuzz/corpus/texture";
    // The number is the expected width and height, as the decodable images are square; 0 means the
    // file is refused.
    const std::pair<const char*, int32_t> cases[] = {
        {"Default.png", 32},
        {"Paletted.png", 32},
        {"Interlaced.png", 32},
        {"HugeHeader.png", 0},
        {"Default.jpg", 0},
        {"Default.bmp", 0},
        {"Default.gif", 0},
        {"Default.tga", 0},
        {"Default.psd", 0},
        {"Default.ppm", 0},
        {"Default.hdr", 0},
        {"crash-jpeg-huffman-overflow", 0},
        {"crash-jpeg-fill-bytes-huffman-overflow", 0},
        {"crash-jpeg-progressive-huffman-decode", 0},
        {"oom-png-chunk-length", 0},
        {"crash-png-empty-image-data", 0},
    };
    for (const auto& [name, side] : cases)
    {
        uint32_t texture = 0;
        int32_t width = -1;
        int32_t height = -1;
        GraphicsSys::InitSpritesheet((corpus / name).string(), texture, width, height);
        EXPECT_EQ(width, side) << name;
        EXPECT_EQ(height, side) << name;
    }
}

TEST_F(SpritesheetTest, WithoutAContextNothingTouchesGl)
{
    // Not headless, but no window has been created, so there is no GL context to call into. The
    // file is decoded and the texture is set to 0.
    g_headless = false;
    uint32_t texture = 99;
    int32_t width = 0;
    int32_t height = 0;
    GraphicsSys::InitSpritesheet(Write("Sheet.png", test::PngBytes(2, 2)), texture, width, height);
    EXPECT_EQ(texture, 0u);
    EXPECT_EQ(width, 2);
}

TEST_F(SpritesheetTest, UploadsRgbaWithRepeatNearestAndOnlyTheBaseLevel)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs a display (the suite runs under xvfb-run)";
    std::string error;
    platform::NativeWindow* window = platform::CreateGameWindow("Spritesheet", 64, 64, false, error);
    ASSERT_NE(window, nullptr) << error;

    uint32_t texture = 0;
    int32_t width = 0;
    int32_t height = 0;
    GraphicsSys::InitSpritesheet(Write("Sheet.png", test::PngBytes(4, 2)), texture, width, height);
    // With a context, a file that fails to decode still gets a texture name, unlike in the
    // headless case. That name has to be deleted too, which happens at the end.
    uint32_t broken = 0;
    int32_t brokenWidth = -1;
    int32_t brokenHeight = -1;
    GraphicsSys::InitSpritesheet(Write("Broken.png", "xx"), broken, brokenWidth, brokenHeight);

    ASSERT_NE(texture, 0u);
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 2);
    EXPECT_NE(broken, 0u) << "the texture name stays allocated";
    EXPECT_EQ(brokenWidth, 0);

    glBindTexture(GL_TEXTURE_2D, texture);
    GLint value = 0;
    // GL's own defaults for the minifying filter and the highest level differ from these: the
    // filter would use mipmaps and the texture would count as incomplete without them.
    const std::pair<GLenum, GLint> parameters[] = {{GL_TEXTURE_WRAP_S, GL_REPEAT},
                                                   {GL_TEXTURE_WRAP_T, GL_REPEAT},
                                                   {GL_TEXTURE_MIN_FILTER, GL_NEAREST},
                                                   {GL_TEXTURE_MAG_FILTER, GL_NEAREST},
                                                   {GL_TEXTURE_MAX_LEVEL, 0}};
    for (const auto& [parameter, expected] : parameters)
    {
        glGetTexParameteriv(GL_TEXTURE_2D, parameter, &value);
        EXPECT_EQ(value, expected) << parameter;
    }
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &value);
    EXPECT_EQ(value, 4);
    // GL reports width 0 for a level that has no image.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &value);
    EXPECT_EQ(value, 0) << "no mipmaps: nearest minification never samples them";

    std::vector<uint32_t> pixels(8);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Rows come back in the order they were written, so the image is not flipped. Pixel (3, 1) is
    // pixels[7] and holds red 120, green 40, blue 128 and alpha 255.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(pixels[y * 4 + x], test::Rgba(x, y)) << x << "," << y;
    // GL keeps an error until it is asked for, so this covers the loading of both files as well as
    // the queries above.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Deleted while the context still exists, that is, before the window is destroyed.
    const GLuint names[] = {texture, broken};
    glDeleteTextures(2, names);
    platform::DestroyGameWindow(window);
}
} // namespace
