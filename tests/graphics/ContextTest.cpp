// The renderer on the game window's own context.
#include "app/WinSys.h"
#include "core/Globals.h"
#include "graphics/GraphicsSys.h"
#include "platform/Window.h"
#include "support/TempAssets.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace
{
// Resets the engine before and after each test, so a test can set the global flags before it first
// asks for the window or the renderer. The second reset comes while the temporary assets still
// exist.
class GameWindowContext : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::ResetEngineState();
        m_assets = std::make_unique<test::TempAssets>();
    }
    void TearDown() override
    {
        test::ResetEngineState();
        m_assets.reset();
    }

    std::unique_ptr<test::TempAssets> m_assets;
};

TEST_F(GameWindowContext, RendererChecksTheWindowsContextAndReportsNoError)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "No display: the GL tests need one (run the suite under xvfb-run).";
    g_verbose = true;
    WinSys* win = WinSys::Instance();
    ASSERT_NE(win->m_hwnd, nullptr);
    // Read before the renderer is first asked for, so this is the context as the window made it.
    const platform::ContextState state = platform::GetContextState(win->m_hwnd);
    EXPECT_TRUE(state.contextCreated && state.current && state.loaderReady && state.doubleBuffered);
    EXPECT_GE(state.depthBits, 24);
    EXPECT_GE(state.stencilBits, 8);
    EXPECT_GE(state.colourBits, 24);
    EXPECT_TRUE(state.displayModeRead);

    // The capture has to start before the first GraphicsSys::Instance call, because the messages
    // checked below are printed while the renderer is constructed.
    testing::internal::CaptureStdout();
    GraphicsSys* graphics = GraphicsSys::Instance();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(graphics->HasGL());
    EXPECT_NE(log.find("GraphicsSystem::InitFramebuffers::Success"), std::string::npos) << log;
    EXPECT_NE(log.find("GraphicsSys::Ctor::Success"), std::string::npos);
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    // Without arguments the renderer takes its size from the window.
    graphics->Resize();
    EXPECT_EQ(graphics->Width(), win->m_width);
    graphics->Update(0.0); // no camera yet: a black frame, swapped
}

TEST_F(GameWindowContext, HeadlessTheRendererTouchesNoGl)
{
    // Has to be set before WinSys::Instance, which would otherwise create a window with a GL
    // context.
    g_headless = true;
    WinSys* win = WinSys::Instance();
    EXPECT_FALSE(platform::GetContextState(win->m_hwnd).contextCreated);
    GraphicsSys* graphics = GraphicsSys::Instance();
    EXPECT_FALSE(graphics->HasGL());
    EXPECT_EQ(graphics->SceneTexture(), 0u);
    EXPECT_FALSE(graphics->Glyphs().m_glyphs.empty()); // metrics still come from the font
    graphics->Update(0.0);
}
} // namespace
