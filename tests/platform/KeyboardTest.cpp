/*
 * Pins down the Windows-style key state calls, the names accepted for virtual keys and the mapping
 * from SDL key codes. The keyboard tests feed presses through SetKeyDown and poll them back; a
 * GetAsyncKeyState poll uses up the press it reports, so the number and order of polls matter.
 * That state is shared by the whole process and is reset after each fixture test, whereas the name
 * and mapping tests are plain table lookups.
 */
#include "platform/Keyboard.h"
#include "platform/SdlKeyMap.h"
#include "platform/VirtualKeys.h"
#include "support/TempAssets.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace
{
// The cast makes this -32768, so kDown | 1 is -32767, which is what a signed 16-bit result with
// both bits set compares equal to.
constexpr int16_t kDown = static_cast<int16_t>(0x8000);

class KeyboardTest : public ::testing::Test
{
protected:
    void TearDown() override { test::ResetEngineState(); }
};

TEST_F(KeyboardTest, HighBitWhileDownLowBitOncePerPress)
{
    platform::SetKeyDown(VK_SPACE, true);
    EXPECT_EQ(GetAsyncKeyState(VK_SPACE), kDown | 1);
    // The poll above used up the low bit, so the same held key now shows the high bit alone.
    EXPECT_EQ(GetAsyncKeyState(VK_SPACE), kDown);
    platform::SetKeyDown(VK_SPACE, true); // a repeat is no new press
    EXPECT_EQ(GetAsyncKeyState(VK_SPACE), kDown);
    platform::SetKeyDown(VK_SPACE, false);
    EXPECT_EQ(GetAsyncKeyState(VK_SPACE), 0);

    // A tap between two polls is still seen, once.
    platform::SetKeyDown('C', true);
    platform::SetKeyDown('C', false);
    EXPECT_EQ(GetAsyncKeyState('C'), 1);
    EXPECT_EQ(GetAsyncKeyState('C'), 0);
}

TEST_F(KeyboardTest, SidelessModifierReportsEitherSide)
{
    platform::SetKeyDown(VK_RSHIFT, true);
    EXPECT_NE(GetAsyncKeyState(VK_SHIFT) & kDown, 0);
    EXPECT_NE(GetAsyncKeyState(VK_RSHIFT) & kDown, 0);
    EXPECT_EQ(GetAsyncKeyState(VK_LSHIFT), 0);
    // Shift must not leak into another modifier.
    EXPECT_EQ(GetAsyncKeyState(VK_CONTROL), 0);
    platform::SetKeyDown(VK_RSHIFT, false);
    EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 0);
}

TEST_F(KeyboardTest, KeyStateToggles)
{
    platform::SetKeyDown(VK_CAPITAL, true);
    // Here the low bit is a toggle: it flips on each press and survives both the release and the
    // reading, giving 1 after the first press and 0 after the second.
    EXPECT_EQ(GetKeyState(VK_CAPITAL), kDown | 1);
    platform::SetKeyDown(VK_CAPITAL, false);
    EXPECT_EQ(GetKeyState(VK_CAPITAL), 1);
    platform::SetKeyDown(VK_CAPITAL, true);
    platform::SetKeyDown(VK_CAPITAL, false);
    EXPECT_EQ(GetKeyState(VK_CAPITAL), 0);
}

TEST_F(KeyboardTest, CodesOutsideTheTableAreNeverDown)
{
    // The values lie just below the table, at its first index past the end and far beyond it. Code
    // 0 is refused as well; the lookups below use it for "no such key".
    for (int vk : {-1, 0, kVirtualKeyCount, 100000})
    {
        platform::SetKeyDown(vk, true);
        EXPECT_EQ(GetAsyncKeyState(vk), 0) << vk;
        EXPECT_EQ(GetKeyState(vk), 0) << vk;
    }
}

TEST(VirtualKeyNames, NamesAndCodes)
{
    struct Case
    {
        const char* name;
        int vk;
    };
    // Case and a VK_ prefix make no difference, and 0 means unknown. F0, F25 and NUMPAD10 lie just
    // outside their ranges, and SPACEBAR shows that a known name as a prefix is not enough.
    const Case cases[] = {
        {"A", 'A'},
        {"z", 'Z'},
        {"7", '7'},
        {"VK_A", 'A'},
        {"SPACE", VK_SPACE},
        {"vk_space", VK_SPACE},
        {"Left", VK_LEFT},
        {"ESC", VK_ESCAPE},
        {"F1", VK_F1},
        {"f24", VK_F24},
        {"F25", 0},
        {"F0", 0},
        {"NUMPAD7", VK_NUMPAD0 + 7},
        {"NUMPAD10", 0},
        {"LSHIFT", VK_LSHIFT},
        {"", 0},
        {"VK_", 0},
        {"?", 0},
        {"SPACEBAR", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::VirtualKeyFromName(c.name), c.vk) << c.name;
}

TEST(VirtualKeyNames, SidelessKeys)
{
    EXPECT_EQ(platform::SidelessKey(VK_LCONTROL), VK_CONTROL);
    EXPECT_EQ(platform::SidelessKey(VK_RMENU), VK_MENU);
    EXPECT_EQ(platform::SidelessKey('A'), 'A');
}

TEST(SdlKeyMap, LayoutKeysToVirtualKeys)
{
    struct Case
    {
        SDL_Keycode sdl;
        int vk;
    };
    // SDL numbers its keypad digits 1 to 9 and then 0, and its F13 does not follow F12, so both
    // sides of each break are checked. Keys without a counterpart map to 0.
    const Case cases[] = {
        {SDLK_a, 'A'},
        {SDLK_z, 'Z'},
        {SDLK_0, '0'},
        {SDLK_9, '9'},
        {SDLK_SPACE, VK_SPACE},
        {SDLK_RETURN, VK_RETURN},
        {SDLK_KP_ENTER, VK_RETURN},
        {SDLK_ESCAPE, VK_ESCAPE},
        {SDLK_LEFT, VK_LEFT},
        {SDLK_DOWN, VK_DOWN},
        {SDLK_F1, VK_F1},
        {SDLK_F12, VK_F1 + 11},
        {SDLK_F13, VK_F1 + 12},
        {SDLK_F24, VK_F24},
        {SDLK_KP_0, VK_NUMPAD0},
        {SDLK_KP_1, VK_NUMPAD0 + 1},
        {SDLK_KP_9, VK_NUMPAD0 + 9},
        {SDLK_LSHIFT, VK_LSHIFT},
        {SDLK_RCTRL, VK_RCONTROL},
        {SDLK_LALT, VK_LMENU},
        {SDLK_PAGEUP, VK_PRIOR},
        {SDLK_QUOTE, VK_OEM_7},
        {SDLK_AUDIOPLAY, 0},
        {SDLK_UNKNOWN, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::VirtualKeyFromSdlKeycode(c.sdl), c.vk) << "SDL key " << c.sdl;
}
} // namespace
