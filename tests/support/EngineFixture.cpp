#include "support/EngineFixture.h"

#include "engine/Globals.h"
#include "engine/LaunchOptions.h"
#include "platform/Clock.h"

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
    m_engine.reset();
    ResetEngineState();
    m_assets.reset();
}
} // namespace test
