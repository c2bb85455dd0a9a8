// Each playable level's frame, in a real window, drawn the fast ways and the plain way: large
// sprites in bands against whole ones, the scene straight onto the window against the composite,
// in the level's own weather, under the storm's shade, in a lightning flash and in daylight. The
// bytes must be the same.
#include "app/LaunchOptions.h"
#include "core/Globals.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsSys.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace test
{
namespace
{
class LevelFrameGl : public WindowedGameFixture, public ::testing::WithParamInterface<const char*>
{
protected:
    bool StartLevel()
    {
        g_launchOptions.level = std::string("Assets/Data/Levels/") + GetParam();
        return StartEngine();
    }
    void PlayFrames(int frames)
    {
        for (int frame = 0; frame < frames; ++frame)
        {
            g_paused = false;
            m_engine->RunFrame();
        }
    }
    // The frame as it stands (no time passes), drawn the way the switches say.
    static std::vector<uint8_t> Frame(bool bands, bool direct)
    {
        GraphicsSys* graphics = GraphicsSys::Instance();
        graphics->m_drawInBands = bands;
        graphics->m_directWhenPlain = direct;
        graphics->Update(0.0);
        return graphics->ReadWindowPixels();
    }
    static size_t Differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
    {
        EXPECT_EQ(a.size(), b.size());
        size_t differing = 0;
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
            differing += a[i] != b[i];
        return differing;
    }
};

TEST_P(LevelFrameGl, FastWaysDrawThePlainWaysBytes)
{
    ASSERT_TRUE(StartLevel());
    GraphicsSys* graphics = GraphicsSys::Instance();
    if (!graphics->HasGL())
        GTEST_SKIP() << "No GL context on this display.";
    PlayFrames(90);

    const std::vector<uint8_t> plain = Frame(false, false);
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(graphics->SpritesInBands(), 0u);
    EXPECT_EQ(Differing(Frame(true, false), plain), 0u) << "in bands, composited";
    EXPECT_GE(graphics->SpritesInBands(), 3u) << "the backdrop's pictures go out in bands";
    EXPECT_EQ(Differing(Frame(true, true), plain), 0u) << "in bands, straight onto the window when plain";

    // Elsewhere in the level, at positions between pixels and zoomed out a little: the bands and
    // strips fall elsewhere on the sheets' rows and columns (bands against whole sprites, each way
    // to the window).
    Camera* camera = graphics->ActiveCamera();
    ASSERT_NE(camera, nullptr);
    const Vec3 start = camera->Position();
    const float startScale = camera->m_Scale;
    struct View
    {
        float dx, dy, scale;
    };
    for (const View view :
         {View{333.3f, 41.7f, 1.0f}, View{-517.25f, -12.5f, 1.0f}, View{1210.6f, 7.3f, 1.37f}})
    {
        camera->m_Scale = view.scale;
        camera->MoveTo(start.x + view.dx, start.y + view.dy, start.z);
        for (const bool direct : {false, true})
        {
            const std::vector<uint8_t> whole = Frame(false, direct);
            EXPECT_EQ(Differing(Frame(true, direct), whole), 0u)
                << "camera moved by " << view.dx << ", " << view.dy << (direct ? ", direct" : ", composited");
        }
    }
    camera->m_Scale = startScale;
    camera->MoveTo(start.x, start.y, start.z);

    struct Light
    {
        const char* name;
        float tint[4];
    };
    const Light lights[] = {{"storm", {0.0f, 0.0f, 0.0f, 1.0f}},
                            {"flash", {0.12f, 0.12f, 0.12f, 1.0f}},
                            {"daylight", {0.3f, 0.3f, 0.3f, 1.0f}}};
    graphics->SetMask("MaskGradient");
    for (const Light& light : lights)
    {
        graphics->SetScreenTint(light.tint[0], light.tint[1], light.tint[2], light.tint[3]);
        const std::vector<uint8_t> reference = Frame(false, false);
        EXPECT_EQ(Differing(Frame(true, true), reference), 0u) << light.name;
    }
}

// The camera between pixels at zoom 1, a frame not yet run there: the plain frame must give the
// composite's bytes, edges falling on pixel centres (the halves) included. Both with the scene
// target rasterised the window's way up (the plain frame straight onto the window) and left in GL's
// own order (the plain frame drawn there and copied).
TEST_P(LevelFrameGl, DirectMatchesTheCompositeBetweenPixels)
{
    ASSERT_TRUE(StartLevel());
    GraphicsSys* graphics = GraphicsSys::Instance();
    if (!graphics->HasGL())
        GTEST_SKIP() << "No GL context on this display.";
    PlayFrames(90);
    Camera* camera = graphics->ActiveCamera();
    ASSERT_NE(camera, nullptr);
    const Vec3 start = camera->Position();
    camera->m_Scale = 1.0f;
    // The rain's shade would always composite; the plain picture lets every level go direct.
    graphics->ResetScreenEffects();
    const bool canFlip = graphics->SceneRowsTopFirst();
    for (const bool topFirst : {true, false})
    {
        if (topFirst && !canFlip)
            continue;
        EXPECT_EQ(graphics->KeepSceneRowsTopFirst(topFirst), topFirst);
        for (const float dx : {333.3f, 0.5f, -517.25f, 64.75f, 1210.5f})
            for (const float dy : {41.7f, 0.5f, -12.5f, 7.25f, 0.1f})
            {
                camera->MoveTo(start.x + dx, start.y + dy, start.z);
                const std::vector<uint8_t> composited = Frame(false, false);
                ASSERT_FALSE(composited.empty());
                EXPECT_EQ(Differing(Frame(false, true), composited), 0u)
                    << "camera moved by " << dx << ", " << dy << (topFirst ? "" : ", copied");
                EXPECT_FALSE(graphics->LastFrameComposited()) << "the plain frame needs no composite";
            }
    }
    graphics->KeepSceneRowsTopFirst(canFlip);
}

INSTANTIATE_TEST_SUITE_P(PlayableLevels, LevelFrameGl,
                         ::testing::Values("Gold_Level1.xml", "Gold_Level2.xml", "Gold_Level3.xml",
                                           "Gold_Level4.xml"),
                         [](const ::testing::TestParamInfo<const char*>& info)
                         { return std::string(info.param).substr(0, std::string(info.param).find('.')); });
} // namespace
} // namespace test
