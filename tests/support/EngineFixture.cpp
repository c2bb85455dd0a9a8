/*
 * Gives each test a fresh engine state, a temporary Assets tree and a virtual clock. SetUp stops
 * short of creating the engine, so a test can still change files or launch options before it calls
 * StartEngine itself.
 */
#include "support/EngineFixture.h"

#include "app/LaunchOptions.h"
#include "core/Globals.h"
#include "platform/Clock.h"

#include <cstdlib>
#include <filesystem>

namespace test
{
void EngineFixture::SetUp()
{
    ResetEngineState();
    m_assets = std::make_unique<TempAssets>();
    PrepareAssets(*m_assets);
    g_launchOptions.headless = true;
    g_headless = true;
    platform::UseVirtualClock(FrameSeconds());
}

bool EngineFixture::StartEngine()
{
    m_engine = std::make_unique<Engine>();
    m_engine->Initialize();
    EXPECT_FALSE(m_engine->StartupFailed()) << m_engine->StartupError();
    return !m_engine->StartupFailed();
}

void EngineFixture::TearDown()
{
    // The engine goes first, while its files and working directory still exist; resetting m_assets
    // last deletes them.
    m_engine.reset();
    ResetEngineState();
    m_assets.reset();
}
void WindowedGameFixture::SetUp()
{
    const char* display = std::getenv("DISPLAY");
    // GTEST_SKIP returns from SetUp, so neither the tree nor the clock is set up.
    if (!display || !*display)
        GTEST_SKIP() << "No display: the GL tests need one (run the suite under xvfb-run).";
    EngineFixture::SetUp();
    // The base SetUp turns both flags on, so they can only be cleared after it.
    g_launchOptions.headless = false;
    g_headless = false;
}

void WindowedGameFixture::PrepareAssets(TempAssets& assets)
{
    std::filesystem::copy(std::filesystem::path(TOLVARA_SOURCE_DIR) / "Assets", assets.Root() / "Assets",
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
}
} // namespace test
