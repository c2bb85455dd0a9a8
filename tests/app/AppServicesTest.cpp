// The floors below the app see the window system and the engine only through TheApp().
#include "app/Engine.h"
#include "app/WinSys.h"
#include "core/AppHost.h"
#include "core/BasePath.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace
{
using AppServicesTest = test::EngineFixture;

TEST_F(AppServicesTest, TheHostAnswersFromTheRunningWindowAndEngine)
{
    ASSERT_TRUE(StartEngine());
    WinSys* window = WinSys::Instance();
    AppHost& app = TheApp();
    // The state is written straight into the window object, so the answers below can only match if
    // the host reads that same live instance.
    window->m_mouseWorldPos[0] = 12.0f;
    window->m_mouseWorldPos[1] = -3.0f;
    window->m_mouseReleased[0] = true;
    EXPECT_EQ(app.MouseWorldPosition(), (Vec2{12.0f, -3.0f}));
    // One click acts once: the release is taken by the first that asks.
    EXPECT_TRUE(app.TakeMouseRelease(0));
    EXPECT_FALSE(app.TakeMouseRelease(0));
    EXPECT_FALSE(window->m_mouseReleased[0]);
    // An index with no release recorded on it answers false as well.
    EXPECT_FALSE(app.TakeMouseRelease(3));

    EXPECT_TRUE(EngineConfigured());
    EXPECT_EQ(WindowConfigPath(), m_engine->m_basePath + m_engine->m_windowConfigFile);
    // The base folder stays set while the tag file name is emptied, so simply joining the two
    // would yield the folder instead of an empty path.
    m_engine->m_tagFile.clear();
    EXPECT_EQ(TagFilePath(), "") << "no tag file configured is none, not the base folder";
    app.StopEngine();
    EXPECT_FALSE(m_engine->m_running);
}

TEST_F(AppServicesTest, WithoutWindowOrEngineTheAnswersAreThoseOfNoneAndNothingIsCreated)
{
    ASSERT_TRUE(StartEngine()); // installs the host
    // Only the host that StartEngine() installed is left after these two calls, and TheApp() must
    // still give usable answers from it.
    m_engine.reset();
    WinSys::DestroyInstance();
    AppHost& app = TheApp();
    EXPECT_FALSE(app.HasWindow());
    EXPECT_EQ(app.NativeWindow(), nullptr);
    EXPECT_EQ(app.WindowWidth(), 0u);
    EXPECT_EQ(app.MouseWorldPosition(), Vec2{});
    EXPECT_FALSE(app.TakeMouseRelease(0));
    app.ToggleFullscreen();
    EXPECT_FALSE(app.Fullscreen());
    EXPECT_FALSE(EngineConfigured());
    EXPECT_EQ(BasePath(), "");
    // Checked last so that it covers every query above: none of them may bring a window system
    // into being just to answer.
    EXPECT_FALSE(WinSys::HasInstance());
}
} // namespace
