#include "platform/Window.h"
#include "platform/Clipboard.h"
#include "platform/Cursor.h"
#include "platform/MessageQueue.h"
#include "support/TempAssets.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>

namespace
{
using platform::MessageKind;
using platform::WindowMessage;

class WindowTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // A skipped test arrives here with m_window still null, so the destroy call has to accept
        // that.
        platform::DestroyGameWindow(m_window);
        test::ResetEngineState();
    }

    platform::NativeWindow* m_window = nullptr;
};

// Pumps until a Size message arrives (the display server answers in its own time).
bool WaitForSize(platform::NativeWindow* window, int& width, int& height)
{
    // 300 attempts with a 10 ms pause give the display server about three seconds.
    for (int attempt = 0; attempt < 300; ++attempt)
    {
        platform::PumpEvents(window);
        WindowMessage message;
        // Messages ahead of the Size message are dropped; those behind it stay queued.
        while (platform::PeekWindowMessage(message))
        {
            if (message.kind == MessageKind::Size)
            {
                width = message.width;
                height = message.height;
                return true;
            }
        }
        SDL_Delay(10);
    }
    return false;
}

TEST_F(WindowTest, HeadlessStandInKeepsSizeAndFocusWithoutSdl)
{
    std::string error;
    m_window = platform::CreateGameWindow("Tolvara by Brassmoor", 320, 200, true, error);
    ASSERT_NE(m_window, nullptr) << error;
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_VIDEO));
    EXPECT_EQ(platform::WindowTitle(m_window), "Tolvara by Brassmoor");
    WindowMessage message;
    ASSERT_TRUE(platform::PeekWindowMessage(message)); // shown windows are activated
    EXPECT_EQ(message.kind, MessageKind::Activate);
    EXPECT_TRUE(platform::IsActiveWindow(m_window));

    platform::SetClientSize(m_window, 640, 400);
    int width = 0;
    int height = 0;
    ASSERT_TRUE(WaitForSize(m_window, width, height));
    EXPECT_EQ(width, 640);
    // Overwrites both values, so the height check below tests the window's own record and not the
    // message.
    platform::GetClientSize(m_window, width, height);
    EXPECT_EQ(height, 400);

    platform::SetClipboardText("copied");
    EXPECT_EQ(platform::GetClipboardText(), "copied");
}

TEST(Cursor, DisplayCountRule)
{
    // The count starts at 0, each call returns the new value, and the cursor is visible from 0
    // upwards.
    EXPECT_EQ(platform::ShowCursor(false), -1);
    EXPECT_EQ(platform::ShowCursor(false), -2);
    EXPECT_EQ(platform::ShowCursor(true), -1); // still hidden: hidden twice, shown once
    EXPECT_EQ(platform::ShowCursor(true), 0);
    // This test has no fixture, so it clears the count itself.
    platform::ResetCursor();
}

TEST_F(WindowTest, RealWindowWithCoreContext)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs a display (the suite runs under xvfb-run)";
    std::string error;
    m_window = platform::CreateGameWindow("Ravelin window test", 640, 360, false, error);
    ASSERT_NE(m_window, nullptr) << error;
    EXPECT_EQ(platform::WindowTitle(m_window), "Ravelin window test");
    int width = 0;
    int height = 0;
    platform::GetClientSize(m_window, width, height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 360);

    // Starting from 0 makes a query that sets nothing fail the checks below.
    int major = 0, minor = 0, profile = 0, doubleBuffer = 0, depth = 0, stencil = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
    SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &doubleBuffer);
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil);
    // Puts the version into one number for comparison: 3.3 gives 33 and 4.1 gives 41.
    EXPECT_GE(major * 10 + minor, 33);
    EXPECT_EQ(profile, SDL_GL_CONTEXT_PROFILE_CORE);
    EXPECT_EQ(doubleBuffer, 1);
    // Depth and stencil are lower limits, since a driver may grant more than was asked for.
    EXPECT_GE(depth, 24);
    EXPECT_GE(stencil, 8);
    // An interval of 0 means that swaps do not wait for the vertical retrace.
    EXPECT_EQ(SDL_GL_GetSwapInterval(), 0);
    platform::SwapWindow(m_window);

    EXPECT_EQ(SDL_EventState(SDL_DROPFILE, SDL_QUERY), SDL_DISABLE); // until developer mode asks
    platform::AcceptDroppedFiles(true);
    EXPECT_EQ(SDL_EventState(SDL_DROPFILE, SDL_QUERY), SDL_ENABLE);

    platform::SetClientSize(m_window, 800, 450);
    ASSERT_TRUE(WaitForSize(m_window, width, height));
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 450);
}
} // namespace
