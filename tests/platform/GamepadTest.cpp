/*
 * Checks that gamepad controls act as keys, and that pad lines in an input script are parsed. The
 * key tests post pad changes with PostWindowMessage and look at the result at once, either as held
 * state through GetAsyncKeyState or as the key messages left on the queue. Posting alone is
 * enough: no message has to be read before the keys move. The script test stops at the parser's
 * events and errors and posts nothing.
 */
#include "platform/Gamepad.h"
#include "platform/InputScript.h"
#include "platform/Keyboard.h"
#include "platform/MessageQueue.h"
#include "platform/PlatformReset.h"
#include "platform/VirtualKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using namespace platform;

// Key state, queue and held pad controls outlive a test, so they are reset on both sides; a test
// then does not depend on what ran before it.
class GamepadKeys : public ::testing::Test
{
protected:
    void SetUp() override { ResetPlatformState(); }
    void TearDown() override { ResetPlatformState(); }

    static bool Held(int vk) { return (GetAsyncKeyState(vk) & 0x8000) != 0; }
    // Key messages on the queue, as "+vk" / "-vk", emptied.
    static std::vector<std::string> Posted()
    {
        std::vector<std::string> posted;
        WindowMessage message;
        // Any kind other than KeyDown is written with a minus, so a stray message shows up as an
        // extra entry. A press and release of VK_RIGHT (39) reads "+39", "-39".
        while (PeekWindowMessage(message))
            posted.push_back((message.kind == MessageKind::KeyDown ? "+" : "-") +
                             std::to_string(message.key));
        return posted;
    }
};

struct ButtonCase
{
    // Also becomes the test's name suffix, so it must be unique and made of letters, digits or
    // underscores. The mixed case in the table shows that lookup ignores case.
    const char* name;
    int padKey;
    int gameKey; // 0: none
};

// Uses WithParamInterface and not TestWithParam because GamepadKeys already derives from Test, and
// a second Test base would be ambiguous.
class GamepadButtons : public GamepadKeys, public ::testing::WithParamInterface<ButtonCase>
{
};

TEST_P(GamepadButtons, HoldTheirOwnKeyAndTheGameKey)
{
    PadButton button{};
    // Stops here on an unknown name, as the rest would otherwise test whichever button the zero
    // value stands for.
    ASSERT_TRUE(PadButtonFromName(GetParam().name, button));
    PostWindowMessage(WindowMessage::PadButtonChange(0, static_cast<int>(button), true));
    EXPECT_TRUE(Held(GetParam().padKey));
    // Buttons without a game key, such as B, are checked through their pad key alone.
    if (GetParam().gameKey)
        EXPECT_TRUE(Held(GetParam().gameKey));
    PostWindowMessage(WindowMessage::PadButtonChange(0, static_cast<int>(button), false));
    EXPECT_FALSE(Held(GetParam().padKey));
    if (GetParam().gameKey)
        EXPECT_FALSE(Held(GetParam().gameKey));
}

INSTANTIATE_TEST_SUITE_P(Map, GamepadButtons,
                         ::testing::Values(ButtonCase{"a", VK_GAMEPAD_A, VK_SPACE},
                                           ButtonCase{"B", VK_GAMEPAD_B, 0},
                                           ButtonCase{"x", VK_GAMEPAD_X, 'C'},
                                           ButtonCase{"y", VK_GAMEPAD_Y, 0},
                                           ButtonCase{"dpup", VK_GAMEPAD_DPAD_UP, VK_UP},
                                           ButtonCase{"dpdown", VK_GAMEPAD_DPAD_DOWN, VK_DOWN},
                                           ButtonCase{"dpleft", VK_GAMEPAD_DPAD_LEFT, VK_LEFT},
                                           ButtonCase{"dpright", VK_GAMEPAD_DPAD_RIGHT, VK_RIGHT},
                                           ButtonCase{"start", VK_GAMEPAD_MENU, VK_ESCAPE},
                                           ButtonCase{"back", VK_GAMEPAD_VIEW, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GamepadKeys, TheStickHoldsADirectionOnlyPastTheDeadZone)
{
    const int x = static_cast<int>(PadAxis::LeftX);
    const int y = static_cast<int>(PadAxis::LeftY);
    PostWindowMessage(WindowMessage::PadAxisChange(0, x, 8000));
    PostWindowMessage(WindowMessage::PadAxisChange(0, y, -8000));
    // 8000 itself is still inside the dead zone in both directions; 8001 is the first value that
    // counts. It also shows that pad changes do not stay on the queue as messages.
    EXPECT_TRUE(Posted().empty());
    PostWindowMessage(WindowMessage::PadAxisChange(0, x, 8001));
    PostWindowMessage(WindowMessage::PadAxisChange(0, x, -32768)); // swung through to the left
    PostWindowMessage(WindowMessage::PadAxisChange(0, y, 20000));  // y grows downwards
    // The jump from 8001 to -32768 skips the centre, yet Right must go up before Left goes down,
    // or both would be held together.
    EXPECT_EQ(Posted(),
              (std::vector<std::string>{"+" + std::to_string(VK_RIGHT), "-" + std::to_string(VK_RIGHT),
                                        "+" + std::to_string(VK_LEFT), "+" + std::to_string(VK_DOWN)}));
    EXPECT_TRUE(Held(VK_LEFT));
    PostWindowMessage(WindowMessage::PadAxisChange(0, x, 0));
    EXPECT_FALSE(Held(VK_LEFT));
}

TEST_F(GamepadKeys, AKeyHeldByTwoControlsGoesUpWithTheLast)
{
    const int x = static_cast<int>(PadAxis::LeftX);
    PostWindowMessage(WindowMessage::PadAxisChange(0, x, -30000));
    PostWindowMessage(WindowMessage::PadButtonChange(0, static_cast<int>(PadButton::DpadLeft), true));
    PostWindowMessage(WindowMessage::PadAxisChange(7, x, -30000)); // a second pad
    PostWindowMessage(WindowMessage::PadAxisChange(0, x, 0));
    // Pad 0's stick has let go, but its d-pad and pad 7's stick still hold Left.
    EXPECT_TRUE(Held(VK_LEFT));
    PostWindowMessage(WindowMessage::PadButtonChange(0, static_cast<int>(PadButton::DpadLeft), false));
    EXPECT_TRUE(Held(VK_LEFT));
    // Unplugging lets go of everything that pad held.
    PadKeys().Remove(7);
    EXPECT_FALSE(Held(VK_LEFT));
    const auto posted = Posted();
    // Three controls pressed Left, yet one press and one release are posted: the first holder
    // sends the down, the last one the up.
    EXPECT_EQ(std::count(posted.begin(), posted.end(), "+" + std::to_string(VK_LEFT)), 1);
    EXPECT_EQ(std::count(posted.begin(), posted.end(), "-" + std::to_string(VK_LEFT)), 1);
}

TEST(GamepadScript, PadLinesAndTheirErrors)
{
    const auto parse = ParseInputScript("1 pad button down A\n"
                                        "2 pad button up dpright\n"
                                        "3 pad axis leftx -32768\n"
                                        "4 PAD AXIS LeftY 32767\n"
                                        "5 pad button down z\n"
                                        "6 pad axis rightx 0\n"
                                        "7 pad axis leftx 40000\n"
                                        "8 pad button sideways a\n"
                                        "9 pad wiggle\n"
                                        "10 pad button down\n");
    // Ten lines give four events and six errors: a bad line is reported and skipped, and parsing
    // goes on with the next. Both lists keep the order of the script.
    ASSERT_EQ(parse.events.size(), 4u);
    EXPECT_EQ(parse.events[0].message.kind, MessageKind::PadButton);
    EXPECT_EQ(parse.events[0].message.padControl, static_cast<int>(PadButton::A));
    EXPECT_TRUE(parse.events[0].message.active);
    EXPECT_FALSE(parse.events[1].message.active);
    EXPECT_EQ(parse.events[2].message.kind, MessageKind::PadAxis);
    EXPECT_EQ(parse.events[2].message.padValue, -32768);
    // This line was written "PAD AXIS LeftY", so keywords and control names match in any case.
    EXPECT_EQ(parse.events[3].message.padControl, static_cast<int>(PadAxis::LeftY));
    ASSERT_EQ(parse.errors.size(), 6u);
    EXPECT_NE(parse.errors[0].find("line 5: unknown pad button 'z'"), std::string::npos) << parse.errors[0];
    EXPECT_NE(parse.errors[1].find("line 6: unknown pad axis 'rightx'"), std::string::npos)
        << parse.errors[1];
    EXPECT_NE(parse.errors[2].find("line 7:"), std::string::npos);
    EXPECT_NE(parse.errors[3].find("line 8: expected 'down' or 'up'"), std::string::npos) << parse.errors[3];
    EXPECT_NE(parse.errors[4].find("line 9: expected 'button' or 'axis'"), std::string::npos)
        << parse.errors[4];
    EXPECT_NE(parse.errors[5].find("line 10: too few words"), std::string::npos) << parse.errors[5];
}
} // namespace
