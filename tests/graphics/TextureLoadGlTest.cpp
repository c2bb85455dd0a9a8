// Textures decoded on worker threads and uploaded when first needed hold the bytes the plain
// way uploads while scanning, and the game's first frames come out pixel for pixel the same.
#include "app/LaunchOptions.h"
#include "core/Globals.h"
#include "graphics/GraphicsSys.h"
#include "graphics/GraphicsWorld.h"
#include "platform/Clock.h"
#include "resources/ResourceManager.h"
#include "resources/SpriteResource.h"
#include "support/EngineFixture.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace test
{
namespace
{
namespace fs = std::filesystem;

struct TextureBytes
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba; // level 0 as GL holds it; empty when it has no image
    bool operator==(const TextureBytes&) const = default;
};

TextureBytes ReadTexture(uint32_t texture)
{
    TextureBytes bytes;
    GLint width = 0;
    GLint height = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    bytes.width = width;
    bytes.height = height;
    bytes.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (!bytes.rgba.empty())
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.rgba.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return bytes;
}

class TextureLoadGl : public GlGraphicsTest
{
protected:
    // Every sprite of this test's tree (and the game's own), scanned the plain or the
    // background way, read back from GL.
    std::map<std::string, TextureBytes> LoadAll(bool eager)
    {
        ResourceManager::DestroyInstance();
        g_eagerTextures = eager;
        LoadResources();
        std::map<std::string, TextureBytes> textures;
        for (const auto& [name, sprite] : ResourceManager::Instance()->SpriteResources())
        {
            EXPECT_NE(sprite->Texture(), 0u) << name;
            TextureBytes bytes = ReadTexture(sprite->Texture());
            EXPECT_EQ(bytes.width, sprite->Width()) << name;
            textures[name] = std::move(bytes);
        }
        return textures;
    }
};

TEST_F(TextureLoadGl, BackgroundTexturesHoldTheBytesOfThePlainUpload)
{
    WriteSheet("Sheet", 3, 2, 5, {kRed, kGreen, kBlue, kWhite, kBlack, Colour{10, 20, 30, 40}});
    WriteImage("Odd", 3, 7, std::vector<Colour>(21, Colour{200, 100, 50, 128}));
    for (const auto& entry : fs::directory_iterator(fs::path(TOLVARA_SOURCE_DIR) / "Assets/Sprites"))
        if (entry.path().filename() == "Backgrounds" || entry.path().filename() == "Characters")
            fs::copy(entry.path(), m_assets->Root() / "Assets/Sprites" / entry.path().filename(),
                     fs::copy_options::recursive);
    m_assets->Write("Assets/Sprites/Broken.png", "not an image");

    const std::map<std::string, TextureBytes> plain = LoadAll(true);
    const std::map<std::string, TextureBytes> background = LoadAll(false);
    ASSERT_EQ(background.size(), plain.size());
    ASSERT_GT(plain.size(), 4u);
    for (const auto& [name, bytes] : plain)
        EXPECT_TRUE(background.at(name) == bytes) << name;
    EXPECT_TRUE(plain.at("Broken").rgba.empty());
    EXPECT_EQ(plain.at("Odd").width, 3);
}

// The game in its own window on a copy of the real Assets tree.
class FirstFramesGl : public WindowedGameFixture
{
protected:
    // The engine started on `level` in its own window. Opening the X display again right after
    // the last window closed fails now and then under load; a later attempt succeeds.
    bool Start(const std::string& level, bool eager)
    {
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            m_engine.reset();
            ResetEngineState();
            platform::UseVirtualClock(FrameSeconds());
            g_launchOptions.level = level;
            g_launchOptions.headless = false;
            g_headless = false;
            g_eagerTextures = eager;
            m_engine = std::make_unique<Engine>();
            m_engine->Initialize();
            if (!m_engine->StartupFailed())
                return true;
            if (m_engine->StartupError().find("Window creation failed") == std::string::npos)
                break;
        }
        ADD_FAILURE() << m_engine->StartupError();
        return false;
    }

    // The window after each of the first `frames` frames of `level`.
    std::vector<std::vector<uint8_t>> FirstFrames(const std::string& level, bool eager, int frames)
    {
        std::vector<std::vector<uint8_t>> pictures;
        if (!Start(level, eager) || !GraphicsSys::Instance()->HasGL())
            return pictures;
        for (int frame = 0; frame < frames; ++frame)
        {
            m_engine->RunFrame();
            pictures.push_back(GraphicsSys::Instance()->ReadWindowPixels());
        }
        return pictures;
    }
};

TEST_F(FirstFramesGl, BackgroundTexturesGiveThePixelsOfThePlainUpload)
{
    // Compared only as far as a run repeats itself: on a loaded machine later frames of these
    // levels (and every frame of a playable one) differ now and then from run to run, whichever
    // way the textures load, as window events from the X server arrive when they will.
    const std::pair<const char*, int> levels[] = {{"Assets/Data/Levels/Splash.xml", 3},
                                                  {"Assets/Data/Levels/Showcase.xml", 1}};
    for (const auto& [level, frames] : levels)
    {
        const auto plain = FirstFrames(level, true, frames);
        const auto background = FirstFrames(level, false, frames);
        if (plain.empty())
            GTEST_SKIP() << "No GL context on this display.";
        ASSERT_EQ(background.size(), plain.size()) << level;
        for (size_t frame = 0; frame < plain.size(); ++frame)
            EXPECT_TRUE(background[frame] == plain[frame]) << level << ", frame " << frame + 1;
    }
}
} // namespace
} // namespace test
